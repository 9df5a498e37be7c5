# zumro_widgets: the user-interface widgets on the canvas and text of
# zumro_engine (labels, buttons, panels, containers, slider, pictures),
# tweens, and the three-pass input routing.
add_library(zumro_widgets STATIC
  ui_control.cpp
  ui_panel_style.cpp
  ui_label.cpp
  ui_button.cpp
  ui_containers.cpp
  ui_scroll_container.cpp
  ui_slider.cpp
  ui_picture.cpp
  ui_gradient_rect.cpp
  tween.cpp
  input_router.cpp
)
zumro_target(zumro_widgets)
target_link_libraries(zumro_widgets PUBLIC zumro_engine)
