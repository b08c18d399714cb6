#include "localisation/Translate.h"

#include <optional>
#include <string_view>

#include "localisation/LanguageTable.h"
#include "persistence/Params.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace holdfast {

std::map<std::int32_t, std::string> Translate::UiText;
engine::Services* Translate::services_ = nullptr;
std::uint64_t Translate::revision_ = 0;

namespace {

constexpr std::size_t LanguageCodeLimit = 16;

// A code that names a file in the table folder and nothing else ("en", "pt-BR").
bool isPlainCode(std::string_view code) {
    if (code.empty() || code.size() > LanguageCodeLimit) return false;
    for (const char c : code) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_') return false;
    }
    return true;
}

std::string tablePath(std::string_view code) {
    return std::string(Translate::TableFolder) + std::string(code);
}

// The stored language, quoted safely for a log line whatever the store held.
std::string shown(std::string_view code) {
    return "'" + LanguageTable::validUtf8(code.substr(0, LanguageCodeLimit)) +
           (code.size() > LanguageCodeLimit ? "...'" : "'");
}

struct TableAsset {
    std::string path;                 // the asset read, or the last one tried
    std::optional<std::string> text;  // none when no asset was found
    std::string detour;               // why another language's table was read, else empty
};

// The table asset of the language, or of the default language when that one has none.
TableAsset findTable(const engine::Resources& resources, const std::string& language) {
    TableAsset asset;
    if (isPlainCode(language)) {
        asset.path = tablePath(language);
        asset.text = resources.loadText(asset.path);
        if (asset.text || language == Translate::DefaultLanguage) return asset;
        asset.detour = "language table " + asset.path + " missing";
    } else {
        asset.detour = "language " + shown(language) + " has no table";
    }
    asset.path = tablePath(Translate::DefaultLanguage);
    asset.text = resources.loadText(asset.path);
    asset.detour += asset.text ? ", read " + asset.path + " instead" : "";
    return asset;
}

// One line for whatever went wrong while finding and reading the table; nothing if all went well.
std::string problemLine(const TableAsset& asset, const std::string& readingProblem, bool nothingRead) {
    std::string line = asset.detour;
    const auto add = [&line](const std::string& part) { line += (line.empty() ? "" : "; ") + part; };
    if (!asset.text)
        add("language table " + asset.path + " missing");
    else if (!readingProblem.empty())
        add("language table " + asset.path + ": " + readingProblem);
    else
        return line;
    add(nothingRead ? "every text shows the fallback" : "the texts after it show the fallback");
    return line;
}

}  // namespace

void Translate::textchanged() {
    UiText.clear();
    ++revision_;
    const engine::Resources* resources = services_ != nullptr ? services_->resources : nullptr;
    if (resources == nullptr) {
        engine::Log::line("language table for " + shown(Params::language) +
                          " not read: no resources; every text shows the fallback");
        return;
    }

    const TableAsset asset = findTable(*resources, Params::language);
    LanguageTable::Reading reading;
    if (asset.text) reading = LanguageTable::read(*asset.text);
    UiText = std::move(reading.entries);
    const std::string line = problemLine(asset, reading.problem, UiText.empty());
    if (!line.empty()) engine::Log::line(line);
}

std::string Translate::GetText(int ID) {
    const auto entry = UiText.find(ID);
    return entry != UiText.end() ? entry->second : std::string(FallbackText);
}

void Translate::resetStatics() {
    UiText.clear();
    services_ = nullptr;
    revision_ = 0;
}

void Translate::Start() {
    useServices(&scene().services());
    textchanged();
}

}  // namespace holdfast
