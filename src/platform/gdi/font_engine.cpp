/*
 * Turns a LOGFONT into measured, one-bit-per-pixel glyphs. Get normalises the description and
 * looks it up in a process-wide cache; on a miss the constructor asks fontconfig for a file, opens
 * it with FreeType and derives the metrics and the pixel size. Glyphs are rendered on first
 * request and kept by code point, with other installed fonts opened when the main face lacks a
 * character. Strings are decoded from UTF-8 separately, and the resulting code points are what the
 * glyph and width lookups take.
 */
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultFace = "DejaVu Sans";
constexpr int kDefaultCellHeight = 13;
// Heights come from a dialog box without limits; beyond this a single glyph's
// bitmap would take megabytes, so larger requests are rendered at this size.
constexpr LONG kMaxPixelHeight = 1024;
// Fonts kept after their last user lets go of them.
constexpr std::size_t kCachedFonts = 32;

// One FreeType instance, created on first use and never released, so faces closed by cached fonts
// at exit still have a live library behind them. A failed start is remembered as null, and fonts
// are then realised without a face.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

// The font file fontconfig picks for a description.
bool Resolve(const LOGFONT& lf, std::string* file, int* index)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    const char* family = lf.lfFaceName[0] ? lf.lfFaceName : kDefaultFace;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    int weight = lf.lfWeight > 0 ? std::clamp<int>(lf.lfWeight, 1, 1000) : FW_NORMAL;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The substitutions have to run before the match: they add the configured aliases and the
    // defaults for properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match) {
        FcChar8* path = nullptr;
        // The path belongs to the match pattern, so it is copied out before the pattern is
        // destroyed. The index picks a face inside a collection file and falls back to 0.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            *file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
                *index = 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Gives the cache a consistent order, not a meaningful one. It compares raw bytes, which is why
// Get must clean the tail of the face name before any lookup.
struct LogFontLess {
    bool operator()(const LOGFONT& a, const LOGFONT& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

} // namespace

std::shared_ptr<RealizedFont> RealizedFont::Get(const LOGFONT& lf)
{
    static std::map<LOGFONT, std::shared_ptr<RealizedFont>, LogFontLess> cache;
    LOGFONT key{};
    key = lf;
    key.lfFaceName[LF_FACESIZE - 1] = '\0';
    // Bytes after the name's terminator must not make two equal names differ.
    std::size_t len = std::strlen(key.lfFaceName);
    std::memset(key.lfFaceName + len, 0, LF_FACESIZE - len);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // Runs only on a miss. A use count of 1 means the cache alone holds the font, so it can go;
    // fonts still held elsewhere stay, and the map may therefore grow past the limit.
    if (cache.size() >= kCachedFonts) {
        for (auto e = cache.begin(); e != cache.end();)
            e = e->second.use_count() == 1 ? cache.erase(e) : std::next(e);
    }
    std::shared_ptr<RealizedFont> font(new RealizedFont(key));
    cache.emplace(key, font);
    return font;
}

// m_lf keeps the description as requested, while the clamped copy decides the size. A negative
// width becomes 0, which means the face's natural proportions.
RealizedFont::RealizedFont(const LOGFONT& description) : m_lf(description)
{
    LOGFONT lf = description;
    lf.lfHeight = std::clamp(lf.lfHeight, -kMaxPixelHeight, kMaxPixelHeight);
    lf.lfWidth = std::clamp(lf.lfWidth, 0, kMaxPixelHeight);
    FT_Library lib = Library();
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    if (lib) {
        // Two attempts: the matched file first, then the fixed fallback file if matching or
        // opening fails.
        if (!Resolve(lf, &file, &index) || FT_New_Face(lib, file.c_str(), index, &face) != 0) {
            face = nullptr;
            if (FT_New_Face(lib, kFallbackFile, 0, &face) != 0)
                face = nullptr;
        }
    }
    // Zero here means the height was negative and so names the em size. A height of 0 asks for the
    // default cell of 13.
    const int cellWanted = lf.lfHeight > 0 ? lf.lfHeight : (lf.lfHeight == 0 ? kDefaultCellHeight : 0);
    m_metrics.tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    // Without a scalable face only plausible metrics are filled in, split four to one: a height of
    // 13 gives ascent 52 / 5 = 10 and descent 3. m_face stays null, so every glyph is empty with
    // advance 0.
    if (!face || !FT_IS_SCALABLE(face)) {
        if (face)
            FT_Done_Face(face);
        int h = cellWanted > 0 ? cellWanted : -lf.lfHeight;
        m_metrics.tmHeight = h;
        m_metrics.tmAscent = h * 4 / 5;
        m_metrics.tmDescent = h - m_metrics.tmAscent;
        m_faceName = lf.lfFaceName[0] ? lf.lfFaceName : kDefaultFace;
        return;
    }
    m_face = face;
    m_faceName = face->family_name ? face->family_name : kDefaultFace;

    const double upem = face->units_per_EM;
    double winAscent = face->ascender, winDescent = -face->descender;
    double avgWidth = upem / 2;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // If both values are zero the face's own ascender and descender are kept, since the sum is
        // a divisor below.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0)
            avgWidth = os2->xAvgCharWidth;
    }
    // A positive height is the cell (ascent plus descent), a negative one the em.
    double ppem;
    if (cellWanted > 0) {
        // With ascent 1900, descent 500 and 2048 units per em, a cell of 13 gives 13 * 2048 / 2400
        // = 11.09 pixels per em and an ascent of 10. The descent is the remainder, 3, so rounding
        // can't change the requested height.
        ppem = cellWanted * upem / (winAscent + winDescent);
        m_metrics.tmAscent =
            static_cast<LONG>(std::lround(cellWanted * winAscent / (winAscent + winDescent)));
        m_metrics.tmDescent = cellWanted - m_metrics.tmAscent;
    } else {
        ppem = -lf.lfHeight;
        m_metrics.tmAscent = static_cast<LONG>(std::lround(winAscent * ppem / upem));
        m_metrics.tmDescent = static_cast<LONG>(std::lround(winDescent * ppem / upem));
    }
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    m_metrics.tmInternalLeading =
        std::max<LONG>(0, m_metrics.tmHeight - static_cast<LONG>(std::lround(ppem)));
    m_metrics.tmExternalLeading = 0;
    // A requested width scales only the horizontal size: width 8 with an average of 1024 in 2048
    // units gives 16 pixels per em across, whatever the height.
    double xppem = ppem;
    if (lf.lfWidth > 0)
        xppem = lf.lfWidth * upem / avgWidth;
    m_metrics.tmAveCharWidth = static_cast<LONG>(std::lround(avgWidth * xppem / upem));
    m_metrics.tmMaxCharWidth = static_cast<LONG>(std::lround(face->max_advance_width * xppem / upem));
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel, so fractional pixel sizes survive
    // to within 1/64.
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(xppem * 64)),
                     static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);

    const double scale = ppem / upem;
    // Offsets count rows downward from the baseline. The font's underline position is negative
    // below it, hence the sign change; the strike bar is negative because it lies above, for
    // instance -3 for an ascent of 10. Each is at least one row away, and the bar at least one row
    // thick.
    m_bar = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    m_underline = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    m_strike = -std::max(1, static_cast<int>(std::lround(m_metrics.tmAscent * 0.3)));
}

// The font owns its main face, the fallback faces and the sorted font set, all held as untyped
// pointers, so each must be released here with its library's own call.
RealizedFont::~RealizedFont()
{
    for (auto& [file, face] : m_fallbacks)
        if (face)
            FT_Done_Face(static_cast<FT_Face>(face));
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_fontSet)
        FcFontSetDestroy(static_cast<FcFontSet*>(m_fontSet));
}

// Needs m_face to be set, because the size is copied from it; GlyphOf checks that first. The
// returned face stays owned by m_fallbacks.
void* RealizedFont::FallbackFace(char32_t c)
{
    // The sorted list is built once, on the first missing character. The flag stops a failed
    // attempt from being repeated for each later one.
    if (!m_fontSet && !m_fontSetTried) {
        m_fontSetTried = true;
        if (FcInit()) {
            FcPattern* pattern = FcPatternCreate();
            const char* family = m_lf.lfFaceName[0] ? m_lf.lfFaceName : kDefaultFace;
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            m_fontSet = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
            FcPatternDestroy(pattern);
        }
    }
    auto* set = static_cast<FcFontSet*>(m_fontSet);
    if (!set)
        return nullptr;
    for (int i = 0; i < set->nfont; ++i) {
        FcCharSet* chars = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
            !FcCharSetHasChar(chars, c) ||
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
            continue;
        int index = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        const std::string key =
            reinterpret_cast<const char*>(path) + std::string(":") + std::to_string(index);
        // The file may already be open on behalf of another character, so it is reused rather than
        // loaded again.
        for (auto& [file, face] : m_fallbacks)
            if (file == key)
                return face;
        FT_Face face = nullptr;
        if (FT_New_Face(Library(), reinterpret_cast<const char*>(path), index, &face) != 0 ||
            !FT_IS_SCALABLE(face)) {
            if (face)
                FT_Done_Face(face);
            continue;
        }
        // The same em as the face it stands in for.
        FT_Size_Metrics own = static_cast<FT_Face>(m_face)->size->metrics;
        FT_Set_Char_Size(face, own.x_ppem * 64, own.y_ppem * 64, 72, 72);
        m_fallbacks.emplace_back(key, face);
        return face;
    }
    return nullptr;
}

// The reference stays valid for the font's lifetime: glyphs live behind unique_ptr, so later
// insertions move only the pointers. Failed and control characters are stored too, as empty
// glyphs.
const RealizedFont::Glyph& RealizedFont::GlyphOf(char32_t c)
{
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), c,
                               [](const auto& entry, char32_t code) { return entry.first < code; });
    if (it != m_glyphs.end() && it->first == c)
        return *it->second;
    auto glyph = std::make_unique<Glyph>();
    auto* face = static_cast<FT_Face>(m_face);
    // A character the face lacks (Japanese or Chinese in a Latin face) is drawn from the
    // first font fontconfig would put after it that has it. Such a face's strokes across
    // are thinner than a pixel at dialog sizes and fall between two rows: cut at half
    // grey they vanish ("旧" read "|||"), so a fainter pixel counts as ink there.
    int cut = 128;
    // Index 0 is the face's missing-glyph slot. If no other font has the character either, the
    // face is kept and that slot's shape is drawn.
    if (face && c >= 0x20 && FT_Get_Char_Index(face, c) == 0)
        if (void* other = FallbackFace(c)) {
            face = static_cast<FT_Face>(other);
            cut = 48;
        }
    // Control characters take no room and leave no mark.
    if (face && c >= 0x20 && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        glyph->width = static_cast<int>(bm.width);
        glyph->height = static_cast<int>(bm.rows);
        // The advance is in 1/64 pixel; adding 32 rounds to nearest, so 480 (7.5 pixels) becomes
        // 512 >> 6 = 8.
        glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph->pixels.assign(static_cast<std::size_t>(glyph->width) * glyph->height, 0);
        for (int y = 0; y < glyph->height; ++y) {
            // Rows are stepped by pitch, not width, because they may be padded and pitch is
            // signed.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < glyph->width; ++x) {
                // Monochrome bitmaps pack eight pixels per byte, leftmost in the high bit: x = 10
                // is byte 1, shifted right by 5. The cut applies only to grey ones.
                bool ink =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= cut;
                glyph->pixels[static_cast<std::size_t>(y) * glyph->width + x] = ink ? 1 : 0;
            }
        }
    }
    // The position found by the search is still valid, as nothing has touched m_glyphs since, and
    // inserting there keeps the codes sorted.
    it = m_glyphs.emplace(it, c, std::move(glyph));
    return *it->second;
}

int RealizedFont::Width(std::u32string_view text)
{
    int w = 0;
    for (char32_t c : text)
        w += Advance(c);
    return w;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // can't start a sequence. E2 82 AC has two, and its payload builds up as 0x2, 0x82,
        // 0x20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The last continuation byte must lie inside the text. A text ending in E2 82 fails here,
        // and each of the two bytes then yields its own replacement character.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // A broken sequence shows as the replacement character, one byte at a time.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}
