/*
 * Turns the configuration's XML into the two page addresses. Each base comes from an attribute of
 * config/pages, and a fixed path is joined to it. Null resources, an asset that does not load and
 * an absent pages element all take the same branch, which logs one line and returns two empty
 * addresses.
 */
#include "ui/WebPages.h"

#include <pugixml.hpp>

#include "persistence/Params.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace holdfast {

namespace {

std::string addressOf(const pugi::xml_node& pages, const char* attribute, const char* path) {
    const std::string base = pages.attribute(attribute).as_string();
    // pugixml reads an absent attribute as an empty string. Without this check, join would return
    // the bare path as if it were an address.
    return base.empty() ? std::string() : WebPages::join(base, path);
}

}  // namespace

WebPages WebPages::read(const engine::Resources* resources) {
    const auto text = resources != nullptr ? resources->loadText(Params::ConfigAsset) : std::nullopt;
    pugi::xml_document document;
    if (text) document.load_buffer(text->data(), text->size());  // an unreadable file leaves it empty
    const pugi::xml_node pages = document.child("config").child("pages");
    if (!pages) {
        engine::Log::line(std::string("configuration '") + Params::ConfigAsset +
                          "' has no web pages: the privacy-policy and licence-terms buttons open nothing");
        return {};
    }
    return {addressOf(pages, "privacyPolicy", PrivacyPolicyPath),
            addressOf(pages, "licenceTerms", LicenceTermsPath)};
}

// All trailing slashes go, since the path brings its own: "base//" and "/eula/" give "base/eula/".
std::string WebPages::join(std::string base, const std::string& path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

}  // namespace holdfast
