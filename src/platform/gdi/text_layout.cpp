/*
 * Splits text into paragraphs at newlines and, when asked, wraps each one to a width measured by
 * the caller's advance function. LayoutLines strips carriage returns and hands every paragraph to
 * WrapParagraph or keeps it as it is. Wrapping is greedy: a line grows until a character no longer
 * fits, then ends at the last break seen.
 */
#include "platform/gdi/text_layout.h"

namespace {

void WrapParagraph(std::u32string_view p, int width, const std::function<int(char32_t)>& advance,
                   std::vector<std::u32string>& lines)
{
    std::size_t pos = 0;
    // An empty paragraph still yields a line, so blank lines survive.
    if (p.empty()) {
        lines.emplace_back();
        return;
    }
    while (pos < p.size()) {
        int w = 0;
        std::size_t breakAt = std::u32string_view::npos; // start of a space run after some text
        bool text = false;
        std::size_t i = pos;
        bool broke = false;
        for (; i < p.size(); ++i) {
            char32_t c = p[i];
            int cw = advance(c);
            if (c == U' ') {
                // Only the first space after text is a break, so the finished line carries no
                // trailing spaces and leading spaces never cause one.
                if (text && (i == pos || p[i - 1] != U' '))
                    breakAt = i;
                w += cw;
                continue;
            }
            // Spaces may overrun the width; only other characters wrap. Requiring i > pos puts at
            // least one character on a line, so the loop advances even when a glyph is too wide.
            // With unit advances and width 5, "ab cd ef" gives "ab cd" and "ef".
            if (w + cw > width && i > pos) {
                std::size_t end = breakAt != std::u32string_view::npos ? breakAt : i;
                lines.emplace_back(p.substr(pos, end - pos));
                pos = end;
                while (pos < p.size() && p[pos] == U' ')
                    ++pos;
                broke = true;
                break;
            }
            text = true;
            w += cw;
        }
        if (!broke) {
            // The last line loses its trailing spaces, and a paragraph of spaces alone becomes an
            // empty line.
            std::size_t end = p.size();
            while (end > pos && p[end - 1] == U' ')
                --end;
            lines.emplace_back(p.substr(pos, end - pos));
            pos = p.size();
        }
    }
}

} // namespace

std::vector<std::u32string> LayoutLines(std::u32string_view text, bool wordBreak, int width,
                                        const std::function<int(char32_t)>& advance)
{
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The <= lets empty text through once, giving one empty line.
    while (start <= text.size()) {
        std::size_t nl = text.find(U'\n', start);
        std::size_t end = nl == std::u32string_view::npos ? text.size() : nl;
        std::u32string para;
        for (std::size_t i = start; i < end; ++i)
            if (text[i] != U'\r')
                para.push_back(text[i]);
        if (wordBreak)
            WrapParagraph(para, width, advance, lines);
        else
            lines.push_back(std::move(para));
        if (nl == std::u32string_view::npos)
            break;
        start = nl + 1;
        // A final newline closes the last line; it does not open another.
        if (start == text.size())
            break;
    }
    return lines;
}
