// Writes the seed files of the content fuzz corpus into the folder given: each shipped content
// document behind the byte that picks it.

#include <cstddef>
#include <fstream>
#include <string>

#include "ContentDocuments.h"
#include "platform/system/Resources.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const engine::Resources assets{argv[1]};
    const std::string folder = argv[2];
    for (std::size_t i = 0; i < holdfast::ContentDocuments::Count; ++i) {
        const auto text = assets.loadText(holdfast::ContentDocuments::path(i));
        if (!text) return 1;
        const std::string name = holdfast::ContentDocuments::path(i);
        std::ofstream out(folder + "/" + name.substr(name.find('/') + 1) + ".seed", std::ios::binary);
        out.put(static_cast<char>(i));
        out.write(text->data(), static_cast<std::streamsize>(text->size()));
        if (!out) return 1;
    }
    return 0;
}
