/*
 * Creates, queries and deletes the objects behind the handles and links them to wrapper objects.
 * The creating functions check or trim their input and return a heap object, while stock objects
 * come from one table filled on first use and refuse deletion. For a non-stock object, Attach
 * makes the wrapper and the handle point at each other, and both Detach and deletion by handle
 * break that link, so the wrapper does not delete the object again. A handle without an owner gets
 * a temporary wrapper, which the object itself holds and which dies with it.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstring>

namespace {

BrushObject* StockBrush(int style, COLORREF color)
{
    auto* b = new BrushObject;
    b->stock = true;
    b->style = style;
    b->color = color;
    return b;
}

PenObject* StockPen(int style, COLORREF color)
{
    auto* p = new PenObject;
    p->stock = true;
    p->style = style;
    p->width = 1;
    p->color = color;
    return p;
}

FontObject* StockSystemFont()
{
    auto* f = new FontObject;
    f->stock = true;
    f->lf.lfHeight = 13;
    f->lf.lfWeight = FW_NORMAL;
    std::strncpy(f->lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
    return f;
}

// The twenty colours a palette device reserves, in the customary order.
PaletteObject* StockDefaultPalette()
{
    static const BYTE rgb[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto* p = new PaletteObject;
    p->stock = true;
    p->count = 20;
    // RGBQUAD is filled blue first, so the red, green, blue triples are reversed here: entry 1,
    // {128, 0, 0}, gets blue 0 and red 128.
    for (int i = 0; i < 20; ++i)
        p->entries[i] = RGBQUAD{rgb[i][2], rgb[i][1], rgb[i][0], 0};
    return p;
}

// Stock objects live for the whole run, like the platform's own.
HGDIOBJ* StockTable()
{
    // Indices not assigned below (9 to 12 and 14) stay null, so GetStockObject returns null for
    // them even though they pass its range check.
    static HGDIOBJ table[DEFAULT_PALETTE + 1] = {};
    static bool made = false;
    if (!made) {
        made = true;
        table[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
        table[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
        table[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
        table[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
        table[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
        table[NULL_BRUSH] = StockBrush(BS_NULL, 0);
        table[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
        table[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
        table[NULL_PEN] = StockPen(PS_NULL, 0);
        table[SYSTEM_FONT] = StockSystemFont();
        table[DEFAULT_PALETTE] = StockDefaultPalette();
    }
    return table;
}

} // namespace

HGDIOBJ GetStockObject(int which)
{
    if (which < 0 || which > DEFAULT_PALETTE)
        return nullptr;
    return StockTable()[which];
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_NULL)
        return nullptr;
    auto* p = new PenObject;
    p->style = style;
    // A negative width becomes 0 rather than failing.
    p->width = width < 0 ? 0 : width;
    // Only the three colour bytes are kept; whatever the caller left in the top byte is dropped.
    p->color = color & 0x00FFFFFFu;
    return p;
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp)
        return nullptr;
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new BrushObject;
    b->style = BS_SOLID;
    b->color = color & 0x00FFFFFFu;
    return b;
}

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return nullptr;
    auto* f = new FontObject;
    f->lf = *lf;
    // The caller's name may fill all 32 characters, so the last one is forced to a terminator
    // before anything reads it as a string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return f;
}

HPALETTE CreatePalette(int count, const RGBQUAD* entries)
{
    if (count <= 0 || count > 256 || !entries)
        return nullptr;
    auto* p = new PaletteObject;
    p->count = count;
    std::memcpy(p->entries, entries, sizeof(RGBQUAD) * static_cast<std::size_t>(count));
    return p;
}

bool DeleteObject(HGDIOBJ obj)
{
    if (!obj || obj->stock)
        return false;
    // An owning wrapper must not keep a dangling handle.
    if (obj->wrapper)
        obj->wrapper->m_hObject = nullptr;
    // This also destroys the temporary wrapper, if there is one. Its destructor sees m_bTemporary
    // and does not delete the handle, which would otherwise re-enter this function for the same
    // object.
    delete obj;
    return true;
}

int GetObject(HGDIOBJ obj, int size, void* out)
{
    if (!obj || !out || size <= 0)
        return 0;
    // A buffer larger than the description is accepted and only the first n bytes are written; a
    // smaller one is left untouched and gives 0.
    auto copy = [&](const void* what, std::size_t n) {
        if (static_cast<std::size_t>(size) < n)
            return 0;
        std::memcpy(out, what, n);
        return static_cast<int>(n);
    };
    switch (obj->kind) {
    case GdiKind::Font:
        return copy(&static_cast<FontObject*>(obj)->lf, sizeof(LOGFONT));
    case GdiKind::Pen: {
        auto* p = static_cast<PenObject*>(obj);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(p->style);
        lp.lopnWidth.x = p->width;
        lp.lopnColor = p->color;
        return copy(&lp, sizeof lp);
    }
    case GdiKind::Bitmap:
        return copy(&static_cast<DibSection*>(obj)->header, sizeof(BITMAPINFOHEADER));
    // Brushes and palettes have no description to copy here.
    default:
        return 0;
    }
}

CGdiObject::~CGdiObject()
{
    if (!m_bTemporary)
        DeleteObject();
}

bool CGdiObject::Attach(HGDIOBJ h)
{
    if (!h || m_hObject)
        return false;
    m_hObject = h;
    // A stock object is shared, so it records no owner and several wrappers may hold it at once.
    if (!h->stock)
        h->wrapper = this;
    return true;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    // The back link is cleared only if it names this wrapper; temporary wrappers and holders of
    // stock objects never set it.
    if (h && h->wrapper == this)
        h->wrapper = nullptr;
    m_hObject = nullptr;
    return h;
}

bool CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return false;
    // Detaching first empties the wrapper whatever follows. For a stock object the global function
    // then returns false, but the wrapper no longer holds it.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    // A real owner takes precedence over a temporary wrapper made earlier.
    if (h->wrapper)
        return h->wrapper;
    // The temporary wrapper is made once per object, so repeated calls return the same pointer,
    // valid until the object is deleted.
    if (!h->temporaryWrapper) {
        std::unique_ptr<CGdiObject> w;
        switch (h->kind) {
        case GdiKind::Pen:
            w = std::make_unique<CPen>();
            break;
        case GdiKind::Brush:
            w = std::make_unique<CBrush>();
            break;
        case GdiKind::Font:
            w = std::make_unique<CFont>();
            break;
        case GdiKind::Bitmap:
            w = std::make_unique<CBitmap>();
            break;
        case GdiKind::Palette:
            w = std::make_unique<CPalette>();
            break;
        }
        // The handle is set directly because Attach would register this wrapper as the owner.
        w->m_hObject = h;
        w->m_bTemporary = true;
        h->temporaryWrapper = std::move(w);
    }
    return h->temporaryWrapper.get();
}

bool CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

bool CPen::CreatePenIndirect(const LOGPEN* lp)
{
    return Attach(::CreatePenIndirect(lp));
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

bool CBrush::CreateStockObject(int which)
{
    HGDIOBJ h = ::GetStockObject(which);
    // Handle() casts to BrushObject without a check, so other kinds must be refused here:
    // BLACK_PEN, for example, gives false.
    if (!h || h->kind != GdiKind::Brush)
        return false;
    return Attach(h);
}

bool CFont::CreateFontIndirect(const LOGFONT* lf)
{
    return Attach(::CreateFontIndirect(lf));
}

bool CFont::GetLogFont(LOGFONT* lf) const
{
    // A null handle or a null lf makes GetObject return 0, and any kind other than a font returns
    // another size or 0, so each gives false.
    return ::GetObject(m_hObject, sizeof(LOGFONT), lf) == sizeof(LOGFONT);
}

bool CPalette::CreatePalette(int count, const RGBQUAD* entries)
{
    return Attach(::CreatePalette(count, entries));
}
