// A LOGFONT realised through fontconfig and FreeType: metrics and glyphs rendered
// without anti-aliasing (coverage thresholded at one half), so text is exact and
// the same on every run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/dc.h"

class RealizedFont {
public:
    struct Glyph {
        int left = 0; // from the pen position to the first column
        int top = 0;  // rows above the baseline
        int width = 0;
        int height = 0;
        int advance = 0;
        std::vector<BYTE> pixels; // width * height, 1 where ink
    };

    // Cached by description; never null (a font without a face draws nothing).
    static std::shared_ptr<RealizedFont> Get(const LOGFONT& lf);
    ~RealizedFont();

    const TEXTMETRIC& Metrics() const { return m_metrics; }
    const std::string& FaceName() const { return m_faceName; }
    const Glyph& GlyphOf(char32_t c);
    int Advance(char32_t c) { return GlyphOf(c).advance; }
    int Width(std::u32string_view text);
    // Underline and strike-out bars: rows relative to the baseline, and thickness.
    int UnderlineOffset() const { return m_underline; }
    int StrikeOffset() const { return m_strike; }
    int BarThickness() const { return m_bar; }
    const LOGFONT& Description() const { return m_lf; }

private:
    explicit RealizedFont(const LOGFONT& lf);
    // A face of another font that has `c`, at this font's size; null when none has.
    void* FallbackFace(char32_t c);

    LOGFONT m_lf;
    void* m_face = nullptr; // FT_Face
    TEXTMETRIC m_metrics;
    std::string m_faceName;
    int m_underline = 1, m_strike = -4, m_bar = 1;
    std::vector<std::pair<char32_t, std::unique_ptr<Glyph>>> m_glyphs; // sorted by code
    void* m_fontSet = nullptr; // FcFontSet: the fonts after this one, best first
    bool m_fontSetTried = false;
    std::vector<std::pair<std::string, void*>> m_fallbacks; // "file:index", FT_Face
};

std::u32string DecodeUtf8(std::string_view text);
