#include "platform/qt/clipboard_png.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/alpha_dib_header.h"
#include "platform/framework/available_cores.h"

namespace {

// Filtered bytes per band: each band is deflated on its own, so that the bands of a
// big picture go to every core and a paste elsewhere waits a fraction of the time.
constexpr std::size_t kBandBytes = std::size_t(1) << 20;
constexpr unsigned kMostThreads = 8;

std::uint32_t U32(const BYTE* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PutBigEndian(QByteArray& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(BYTE(v >> shift)));
}

void PutChunk(QByteArray& out, const char* type, const BYTE* data, std::size_t size)
{
    PutBigEndian(out, std::uint32_t(size));
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size)
        crc = crc32(crc, data, uInt(size));
    PutBigEndian(out, std::uint32_t(crc));
}

struct Band {
    std::size_t first = 0, end = 0; // rows, top first
    std::vector<BYTE> out;          // its piece of the raw deflate stream
    uLong adler = 1;
    uLong length = 0;
    bool done = false;
    bool ok = false;
};

// One colour channel of a 16- or 32-bit pixel: narrow channels widen to 8 bits by
// repeating their bits, as the program itself reads them.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0, bits = 0;

    Channel() = default;
    explicit Channel(std::uint32_t m) : mask(m)
    {
        for (; m && !(m & 1u); m >>= 1)
            ++shift;
        for (; m & 1u; m >>= 1)
            ++bits;
    }
    BYTE Decode(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return BYTE(v >> (bits - 8));
        std::uint32_t out = 0;
        for (int pos = 8 - bits; pos > -bits; pos -= bits)
            out |= pos >= 0 ? v << pos : v >> -pos;
        return BYTE(out);
    }
};

struct Rows {
    // Stored row `row` (0 the bottom one) as the block holds it; `scratch` is room.
    std::function<const BYTE*(std::size_t row, std::vector<BYTE>& scratch)> read;
    std::size_t count, stride;
    std::int32_t width, height;
    unsigned bits;
    bool alpha;
    // 16 and 32 bits: the channels; 32 bits without masks keep the bytes as they are.
    bool masked = false;
    Channel red{}, green{}, blue{};

    bool Paletted() const { return bits <= 8; }
    // PNG bytes a row: indexes packed as they are, else RGB or RGBA.
    std::size_t RowBytes() const
    {
        return Paletted() ? (std::size_t(width) * bits + 7) / 8 : std::size_t(width) * (alpha ? 4 : 3);
    }
};

// Row `y` (top first) with its filter byte as PNG has it.
void FilterRow(const Rows& rows, std::size_t y, BYTE* out, std::vector<BYTE>& scratch)
{
    // Bottom-up unless the height says otherwise.
    const BYTE* in = rows.read(rows.height < 0 ? y : rows.count - 1 - y, scratch);
    if (rows.Paletted()) {
        *out++ = 0;
        std::memcpy(out, in, rows.RowBytes());
        return;
    }
    // Sub: each byte less the same byte of the pixel to its left; it costs next to
    // nothing and makes smooth pictures smaller.
    *out++ = 1;
    const int step = rows.alpha ? 4 : 3;
    const unsigned size = rows.bits / 8;
    BYTE left[4] = {};
    for (std::int32_t x = 0; x < rows.width; ++x, in += size, out += step) {
        BYTE now[4];
        if (rows.masked) {
            const std::uint32_t pixel =
                size == 2 ? std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 : U32(in);
            now[0] = rows.red.Decode(pixel);
            now[1] = rows.green.Decode(pixel);
            now[2] = rows.blue.Decode(pixel);
        } else {
            // BGR(A) to RGB(A).
            now[0] = in[2];
            now[1] = in[1];
            now[2] = in[0];
        }
        now[3] = rows.alpha ? in[3] : BYTE(0);
        for (int c = 0; c < step; ++c) {
            out[c] = BYTE(now[c] - left[c]);
            left[c] = now[c];
        }
    }
}

// Filters and deflates one band as a raw stream: a band before the last ends
// in a sync flush, on a byte boundary and without the final bit, so the bands join.
void DeflateBand(const Rows& rows, Band& band, bool last)
{
    const std::size_t filtered = 1 + rows.RowBytes();
    std::vector<BYTE> data((band.end - band.first) * filtered), scratch;
    for (std::size_t y = band.first; y < band.end; ++y)
        FilterRow(rows, y, data.data() + (y - band.first) * filtered, scratch);
    band.adler = adler32(1, data.data(), uInt(data.size()));
    band.length = uLong(data.size());
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    band.out.resize(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = data.data();
    z.avail_in = uInt(data.size());
    z.next_out = band.out.data();
    z.avail_out = uInt(band.out.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    band.out.resize(band.out.size() - z.avail_out);
    deflateEnd(&z);
}

// Colour-table entries a block carries after its header.
std::uint32_t TableEntries(unsigned bits, std::uint32_t clrUsed)
{
    const std::uint32_t n = bits <= 8 ? 1u << bits : bits == 16 || bits == 32 ? 3u : 0u;
    return clrUsed != 0 && clrUsed <= n ? clrUsed : n;
}

} // namespace

QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop)
{
    return PngFromHeadAndRows(block, size, nullptr, stop);
}

QByteArray PngFromHeadAndRows(const BYTE* block, std::size_t size, const PngRowReader& reader,
                              const std::atomic<bool>* stop)
{
    if (size < 40)
        return {};
    const bool alpha = IsAlphaDibHeader(block, size);
    const std::uint32_t headerSize = U32(block);
    const auto width = static_cast<std::int32_t>(U32(block + 4));
    const auto height = static_cast<std::int32_t>(U32(block + 8));
    const unsigned bits = alpha ? 32 : U32(block + 12) >> 16;
    const std::uint32_t compression = U32(block + 16);
    const bool known =
        bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool masks = !alpha && compression == BI_BITFIELDS && (bits == 16 || bits == 32);
    if (!alpha && (headerSize != 40 || !known || (compression != BI_RGB && !masks)))
        return {};
    if (width <= 0 || height == 0 || headerSize > size)
        return {};
    const std::uint32_t entries = alpha ? 0 : TableEntries(bits, U32(block + 32));
    const std::size_t rowsAt = headerSize + 4 * std::size_t(entries);
    const std::size_t count = std::size_t(height < 0 ? -std::int64_t(height) : height);
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    if (rowsAt > size || (size - rowsAt) / stride < count || count > 0x7FFFFFFF)
        return {};
    const BYTE* pixels = block + rowsAt;
    Rows rows{reader
                  ? reader
                  : [pixels, stride](std::size_t row, std::vector<BYTE>&) { return pixels + stride * row; },
              count,
              stride,
              width,
              height,
              bits,
              alpha,
              false,
              {},
              {},
              {}};
    if (!alpha && (bits == 16 || masks)) {
        rows.masked = true;
        const BYTE* m = block + headerSize;
        rows.red = Channel(masks ? U32(m) : 0x7C00u);
        rows.green = Channel(masks ? U32(m + 4) : 0x03E0u);
        rows.blue = Channel(masks ? U32(m + 8) : 0x001Fu);
    }

    const std::size_t filtered = 1 + rows.RowBytes();
    const std::size_t perBand = std::max<std::size_t>(1, kBandBytes / filtered);
    std::vector<Band> bands((count + perBand - 1) / perBand);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].first = i * perBand;
        bands[i].end = std::min(count, (i + 1) * perBand);
    }
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> quit{false};
    const auto takeOne = [&] {
        const std::size_t i = next++;
        if (i >= bands.size())
            return false;
        // A band taken is always marked done, made or not, so that nobody waits for it.
        const bool skip = quit || stopped();
        if (!skip)
            DeflateBand(rows, bands[i], i + 1 == bands.size());
        std::lock_guard<std::mutex> lock(mutex);
        bands[i].done = true;
        finished.notify_all();
        return !skip;
    };
    const unsigned cores = std::min(static_cast<unsigned>(AvailableCores()), kMostThreads);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < std::min<std::size_t>(cores, bands.size()); ++t)
        pool.emplace_back([&] {
            while (takeOne()) {
            }
        });

    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    BYTE ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = BYTE(std::uint32_t(width) >> (24 - 8 * i));
        ihdr[4 + i] = BYTE(std::uint32_t(count) >> (24 - 8 * i));
    }
    ihdr[8] = BYTE(rows.Paletted() ? bits : 8);
    ihdr[9] = rows.Paletted() ? 3 : alpha ? 6 : 2; // palette, RGBA or RGB
    PutChunk(file, "IHDR", ihdr, sizeof ihdr);
    if (rows.Paletted()) {
        // Every index the depth can hold has an entry: those past the table are black.
        std::vector<BYTE> palette(3 * (std::size_t(1) << bits), 0);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const BYTE* q = block + headerSize + 4 * i;
            palette[3 * i] = q[2];
            palette[3 * i + 1] = q[1];
            palette[3 * i + 2] = q[0];
        }
        PutChunk(file, "PLTE", palette.data(), palette.size());
    }
    // The calling thread works too, and joins the bands in order as they finish.
    bool ok = true;
    uLong adler = 1;
    for (std::size_t i = 0; i < bands.size() && ok; ++i) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (bands[i].done || stopped())
                    break;
                if (next >= bands.size()) {
                    finished.wait(lock, [&] { return bands[i].done; });
                    break;
                }
            }
            takeOne();
        }
        Band& band = bands[i];
        ok = band.done && band.ok && !stopped();
        if (!ok)
            break;
        adler = i == 0 ? band.adler : adler32_combine(adler, band.adler, z_off_t(band.length));
        if (i == 0)
            band.out.insert(band.out.begin(), {0x78, 0x01}); // zlib head, fastest level
        if (i + 1 == bands.size())
            for (int shift = 24; shift >= 0; shift -= 8)
                band.out.push_back(BYTE(adler >> shift));
        PutChunk(file, "IDAT", band.out.data(), band.out.size());
        std::vector<BYTE>().swap(band.out);
    }
    quit = true;
    for (std::thread& t : pool)
        t.join();
    if (!ok)
        return {};
    PutChunk(file, "IEND", nullptr, 0);
    return file;
}
