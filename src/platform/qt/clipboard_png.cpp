#include "platform/qt/clipboard_png.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/alpha_dib_header.h"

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

struct Rows {
    const BYTE* pixels;
    std::size_t count, stride;
    std::int32_t width, height;
    bool alpha;
};

// Filters and deflates one band as a raw stream: a band before the last ends
// in a sync flush, on a byte boundary and without the final bit, so the bands join.
void DeflateBand(const Rows& rows, Band& band, bool last)
{
    const int step = rows.alpha ? 4 : 3;
    const std::size_t filtered = 1 + std::size_t(rows.width) * step;
    std::vector<BYTE> data((band.end - band.first) * filtered);
    BYTE* out = data.data();
    for (std::size_t y = band.first; y < band.end; ++y) {
        // Bottom-up unless the height says otherwise; BGR(A) to RGB(A).
        const BYTE* in = rows.pixels + rows.stride * (rows.height < 0 ? y : rows.count - 1 - y);
        // Sub: each byte less the same byte of the pixel to its left; it costs next to
        // nothing and makes smooth pictures smaller.
        *out++ = 1;
        BYTE left[4] = {};
        for (std::int32_t x = 0; x < rows.width; ++x, in += step, out += step) {
            const BYTE now[4] = {in[2], in[1], in[0], rows.alpha ? in[3] : BYTE(0)};
            for (int c = 0; c < step; ++c) {
                out[c] = BYTE(now[c] - left[c]);
                left[c] = now[c];
            }
        }
    }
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

} // namespace

QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop)
{
    if (size < 40)
        return {};
    const bool alpha = IsAlphaDibHeader(block, size);
    const std::uint32_t headerSize = U32(block);
    const auto width = static_cast<std::int32_t>(U32(block + 4));
    const auto height = static_cast<std::int32_t>(U32(block + 8));
    const unsigned bits = U32(block + 12) >> 16;
    const std::uint32_t compression = U32(block + 16);
    if (!alpha && (headerSize != 40 || bits != 24 || compression != BI_RGB))
        return {};
    if (width <= 0 || height == 0 || headerSize > size)
        return {};
    const std::size_t count = std::size_t(height < 0 ? -std::int64_t(height) : height);
    const std::size_t stride = alpha ? std::size_t(width) * 4 : (std::size_t(width) * 24 + 31) / 32 * 4;
    if ((size - headerSize) / stride < count || count > 0x7FFFFFFF)
        return {};
    const Rows rows{block + headerSize, count, stride, width, height, alpha};

    const std::size_t filtered = 1 + std::size_t(width) * (alpha ? 4 : 3);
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
    const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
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
    ihdr[8] = 8;
    ihdr[9] = alpha ? 6 : 2; // RGBA or RGB
    PutChunk(file, "IHDR", ihdr, sizeof ihdr);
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
