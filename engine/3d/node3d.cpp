/*
 * Works out where nodes, lights and cameras stand by multiplying local matrices up the parent
 * chain.
 */
#include "engine/3d/node3d.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace zumro {

glm::mat4 Node3D::global_matrix() const {
    glm::mat4 m = local_matrix();
    if (top_level) return m;
    for (const Node* p = get_parent(); p; p = p->get_parent()) {
        const auto* n3 = dynamic_cast<const Node3D*>(p);
        if (!n3) break;
        // Parents go on the left, so a point is placed by the nearest node first and the outermost
        // last.
        m = n3->local_matrix() * m;
        if (n3->top_level) break;
    }
    return m;
}

void Node3D::look_at(glm::vec3 target) {
    glm::vec3 d = target - global_position();
    const float len = glm::length(d);
    // Too close to give a direction: the old rotation stays.
    if (!(len > 1e-6f)) return;
    d /= len;
    // forward = (-sin y cos x, sin x, -cos y cos x) for rotation (x, y, 0)
    rotation = {std::asin(std::clamp(d.y, -1.0f, 1.0f)), std::atan2(-d.x, -d.z), 0.0f};
}

glm::vec3 DirectionalLight3D::direction() const {
    // The zero w leaves out the node's position, and normalizing removes its scale.
    return glm::normalize(glm::vec3(global_matrix() * glm::vec4(0, 0, -1, 0)));
}

glm::mat4 Camera3D::view() const {
    return glm::inverse(global_matrix());
}

glm::mat4 Camera3D::projection(float aspect) const {
    // An aspect of zero or less counts as square.
    return glm::perspective(glm::radians(fov_deg), aspect > 0 ? aspect : 1.0f, near, far);
}

}  // namespace zumro
