#pragma once

#include <string>

namespace engine {
class Resources;
}

namespace holdfast {

// The two web pages the menu opens, from the configuration asset: each base address followed by
// its page's path. A page whose address is not configured is left empty.
struct WebPages {
    static constexpr const char* PrivacyPolicyPath = "/privacy-policy/";
    static constexpr const char* LicenceTermsPath = "/eula/";

    std::string privacyPolicy;
    std::string licenceTerms;

    // Reads the "pages" entry of the configuration; a missing or unreadable one writes one log line.
    static WebPages read(const engine::Resources* resources);
    // The base address and the path, with one slash between them.
    static std::string join(std::string base, const std::string& path);
};

}  // namespace holdfast
