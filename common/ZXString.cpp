#include "common/ZXString.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace zx {

std::string CutToCharacters(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == maxChars) break;
        // Step over one UTF-8 sequence: a lead byte and its continuation bytes.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

TStringCatalogue TStringCatalogue::Parse(std::string_view content) {
    TStringCatalogue catalogue;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::size_t separator = line.find_first_of("\t=");
        if (separator == std::string_view::npos || separator == 0) continue;
        const std::string_view idText = line.substr(0, separator);
        int id = 0;
        auto [idEnd, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (error != std::errc() || idEnd != idText.data() + idText.size() || id < 0) continue;
        catalogue.FTexts[id] = CutToCharacters(line.substr(separator + 1), MaxTextLength);
    }
    return catalogue;
}

std::optional<TStringCatalogue> TStringCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return Parse(content.str());
}

std::optional<std::string> TStringCatalogue::Find(int id) const {
    auto it = FTexts.find(id);
    if (it == FTexts.end()) return std::nullopt;
    return it->second;
}

namespace {
std::optional<TStringCatalogue>& Catalogue() {
    static std::optional<TStringCatalogue> catalogue;
    return catalogue;
}
} // namespace

void SetStringCatalogue(std::optional<TStringCatalogue> catalogue) {
    Catalogue() = std::move(catalogue);
}

bool ZXStringLib() {
    return Catalogue().has_value();
}

std::optional<std::string> FindText(int id) {
    if (!Catalogue()) return std::nullopt;
    return Catalogue()->Find(id);
}

std::string LoadText(int id) {
    return FindText(id).value_or(std::string());
}

std::string LoadTextOr(int id, std::string_view builtIn) {
    std::optional<std::string> text = FindText(id);
    return text && !text->empty() ? std::move(*text) : std::string(builtIn);
}

void MessageBoxByIds(int textId, int captionId, TMsgIcon icon, void* owner) {
    const std::optional<std::string> text = FindText(textId), caption = FindText(captionId);
    TMessageBoxRequest request;
    request.Icon = icon;
    request.Owner = owner;
    if (text && caption && !text->empty() && !caption->empty()) {
        request.Text = *text;
        request.Caption = *caption;
    } else {
        request.Text = "String-Resource nicht gefunden!";
        request.Caption = "Fehler";
    }
    ShowMessage(request);
}

} // namespace zx
