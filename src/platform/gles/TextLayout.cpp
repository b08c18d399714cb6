/*
 * Turns styled runs into placed pieces in two passes. First LineSetter takes the runs in order,
 * cuts them into tokens and fills lines, with a running width that decides where to wrap; closing
 * a line trims it and measures it anew. Then build adds the line heights up to the size of the
 * block, which it must know before it can align the block, its lines and their pieces. Text is
 * measured at a whole font size and multiplied by the scale, so the widths and heights of lines
 * and pieces are on-screen pixels.
 */
#include "platform/gles/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int FineStepLimit = 64;  // up to this many pixels every size has its own font
constexpr int CoarseFontStep = 8;

// A line being filled. runOfPiece runs parallel to pieces and holds the index of the run each
// piece came from, which tells whether the next token may extend the last piece.
struct Line {
    std::vector<TextLayout::Piece> pieces;
    std::vector<std::size_t> runOfPiece;
    float width = 0.0f;
    float emptyHeight = 0.0f;  // height of a line that holds nothing
};

// Fills lines token by token: a token is a word with the spaces after it.
class LineSetter {
public:
    LineSetter(float maxWidth, TextMetrics& metrics) : maxWidth_(maxWidth), metrics_(metrics) {}

    // Continues on the line the previous run left open, so runs share lines unless a newline or a
    // wrap parts them. The run's size must be positive and finite, which build checks.
    void add(const TextLayout::Run& run, std::size_t runIndex) {
        const int fontPixels = TextLayout::fontPixelsFor(run.pixelSize);
        const float scale = run.pixelSize / static_cast<float>(fontPixels);
        if (lines_.empty()) startLine(run.face, fontPixels, scale);
        const std::string_view text = run.text;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '\n') {
                // Closes the line even when nothing is on it, so two newlines in a row leave an
                // empty line between them, as tall as this run's font.
                finishLine();
                startLine(run.face, fontPixels, scale);
                ++at;
                continue;
            }
            std::size_t wordEnd = at;
            while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\n') ++wordEnd;
            // For "a  b" the first token is "a" with both spaces and the second is "b". Spaces at
            // the start of a run make a token with an empty word.
            std::size_t tokenEnd = wordEnd;
            while (tokenEnd < text.size() && text[tokenEnd] == ' ') ++tokenEnd;
            placeToken(run, runIndex, text.substr(at, wordEnd - at), text.substr(at, tokenEnd - at),
                       fontPixels, scale);
            at = tokenEnd;
        }
    }

    std::vector<Line> finish() {
        // The last line is still open here, since lines are otherwise closed only by a newline or
        // a wrap. Without any run there is no line to close.
        if (!lines_.empty()) finishLine();
        return std::move(lines_);
    }

private:
    void placeToken(const TextLayout::Run& run, std::size_t runIndex, std::string_view word,
                    std::string_view token, int fontPixels, float scale) {
        const float wordWidth = metrics_.width(word, run.face, fontPixels) * scale;
        Line* line = &lines_.back();
        // Only the word has to fit, not the spaces after it: at a width of 100 with 60 filled, a
        // word of 40 stays and one of 41 wraps. A line of width 0 takes a word of any length, so
        // an overlong word does not leave an empty line before it.
        if (!word.empty() && maxWidth_ > 0.0f && line->width > 0.0f && line->width + wordWidth > maxWidth_) {
            finishLine();
            startLine(run.face, fontPixels, scale);
            line = &lines_.back();
        }
        if (line->pieces.empty() || line->runOfPiece.back() != runIndex) {
            TextLayout::Piece piece;
            piece.fontPixels = fontPixels;
            piece.scale = scale;
            piece.color = run.color;
            piece.faceColored = run.faceColored;
            piece.face = run.face;
            piece.outlined = run.outlined;
            line->pieces.push_back(std::move(piece));
            line->runOfPiece.push_back(runIndex);
        }
        line->pieces.back().text += token;
        line->width += metrics_.width(token, run.face, fontPixels) * scale;
    }

    void startLine(TextFace face, int fontPixels, float scale) {
        Line line;
        line.emptyHeight = metrics_.lineHeight(face, fontPixels) * scale;
        lines_.push_back(std::move(line));
    }

    // Drops the spaces that end the line and measures each piece as a whole (kerning included).
    void finishLine() {
        Line& line = lines_.back();
        if (!line.pieces.empty()) {
            std::string& last = line.pieces.back().text;
            // For a piece of nothing but spaces the search yields npos, and npos + 1 wraps to 0,
            // so the whole text is erased.
            last.erase(last.find_last_not_of(' ') + 1);
        }
        // The running width added tokens up one by one, with their trailing spaces; alignment
        // needs the width of what is left after trimming.
        line.width = 0.0f;
        for (TextLayout::Piece& piece : line.pieces) {
            piece.width = piece.text.empty()
                              ? 0.0f
                              : metrics_.width(piece.text, piece.face, piece.fontPixels) * piece.scale;
            piece.height = metrics_.lineHeight(piece.face, piece.fontPixels) * piece.scale;
            line.width += piece.width;
        }
    }

    float maxWidth_;
    TextMetrics& metrics_;
    std::vector<Line> lines_;
};

float horizontalShare(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return 0.0f;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

float verticalShare(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 0.0f;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

int TextLayout::fontPixelsFor(float pixelSize) {
    // Negated so that NaN ends up here as well, along with sizes below 1.
    if (!(pixelSize >= 1.0f)) return 1;
    if (pixelSize <= FineStepLimit) return static_cast<int>(std::lround(pixelSize));
    // A size of 100 is 12.5 steps, rounds to 13 and gives 104, which the piece then scales by
    // 100/104. A size of 300 gives 304 and is cut to 256.
    const int coarse = static_cast<int>(std::lround(pixelSize / CoarseFontStep)) * CoarseFontStep;
    return std::min(coarse, MaxFontPixels);
}

TextLayout::Result TextLayout::build(std::span<const Run> runs, glm::vec2 box, TextAlignment alignment,
                                     TextMetrics& metrics) {
    LineSetter setter(box.x, metrics);
    // A run skipped for its size opens no line, and its newlines break none.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].pixelSize > 0.0f && std::isfinite(runs[i].pixelSize)) setter.add(runs[i], i);
    std::vector<Line> lines = setter.finish();

    Result result;
    std::vector<float> lineHeights;
    for (const Line& line : lines) {
        float height = line.pieces.empty() ? line.emptyHeight : 0.0f;
        for (const Piece& piece : line.pieces) height = std::max(height, piece.height);
        lineHeights.push_back(height);
        result.size.x = std::max(result.size.x, line.width);
        result.size.y += height;
    }

    // The share applies to the height left over: a block of 60 in a box of 100 starts at 0, 20 or
    // 40. For a block taller than the box the remainder is negative, so it overflows below, on
    // both sides or above.
    float top = (box.y - result.size.y) * verticalShare(alignment);
    const float across = horizontalShare(alignment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        // The largest ascent on the line sets its baseline: with ascents of 20 and 12, the smaller
        // piece is placed 8 pixels lower.
        float baseline = 0.0f;
        for (const Piece& piece : line.pieces)
            baseline = std::max(baseline, metrics.ascent(piece.face, piece.fontPixels) * piece.scale);
        float x = (box.x - line.width) * across;
        for (Piece& piece : line.pieces) {
            // A piece trimmed to nothing is not handed out, though its height and ascent have
            // counted for the line.
            if (piece.text.empty()) continue;
            piece.position = {x, top + baseline - metrics.ascent(piece.face, piece.fontPixels) * piece.scale};
            x += piece.width;
            result.pieces.push_back(std::move(piece));
        }
        top += lineHeights[i];
    }
    return result;
}

}  // namespace engine
