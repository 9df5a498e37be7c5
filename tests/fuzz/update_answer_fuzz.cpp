// Arbitrary bytes as an update answer: the first line is the check address,
// the rest the answer. Reading never crashes, and a good answer keeps its
// promises: its link is a plain https link, a relative apk stays on the
// check address's host, and its texts are one line of a bounded length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/links.h"
#include "scripts/updater.h"

namespace {

[[noreturn]] void broken(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\nanswer: %.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

std::string_view host_of(std::string_view link) {
    link.remove_prefix(8);  // "https://"
    link = link.substr(0, link.find_first_of("/?#"));
    const size_t at = link.rfind('@');
    return at == std::string_view::npos ? link : link.substr(at + 1);
}

size_t letters(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool one_line(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zumro::Updater;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nl = input.find('\n');
    const std::string_view addr = nl == std::string_view::npos ? std::string_view() : input.substr(0, nl);
    const std::string_view text = nl == std::string_view::npos ? input : input.substr(nl + 1);

    const zumro::UpdateParse p = Updater::parse(text, addr);
    if (!p.ok) {
        if (p.reason.empty()) broken("a refusal without a reason", text);
        return 0;
    }
    const zumro::UpdateAnswer& a = p.answer;
    if (!zumro::Links::is_safe_https(a.apk_url)) broken("the link is not a plain https link", text);
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const auto apk = doc.find("apk");
    const bool absolute =
        apk != doc.end() && apk->is_string() && apk->get<std::string>().starts_with("https://");
    if (!absolute && host_of(a.apk_url) != host_of(addr)) broken("a relative apk changed the host", text);
    if (letters(a.name) > Updater::MAX_NAME || letters(a.notes) > Updater::MAX_NOTES)
        broken("a text too long", text);
    if (!one_line(a.name) || !one_line(a.notes)) broken("a text of more than one line", text);
    return 0;
}
