#include "document/png_parallel_deflate.h"

#include "canvas/core_bands.h"
#include "document/deflate_reopen.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

namespace {

std::atomic<int> g_saveThreads{0};

// Filtered bytes per run: enough runs to keep every core busy on a large picture, few
// enough that their ends cost nothing measurable.
constexpr std::size_t kRunBytes = std::size_t{1} << 19;
// libdeflate's level for zlib's default: files no bigger than zlib's at its default.
constexpr int kDefaultLevel = 5;
constexpr std::size_t kWindow = 32768;
// Runs whose filtered bytes are more than this share of zeros go to zlib.
constexpr std::size_t kFlatNumerator = 1, kFlatDenominator = 2;

// The sum of the weights of `n` filtered bytes, each weighed by its distance from zero
// as a signed value. Kept to 4096 bytes at a time so the sum fits 32 bits and the loop
// is vectorised.
inline std::uint32_t WeightSum(const BYTE* f, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = static_cast<signed char>(f[i]);
        sum += static_cast<std::uint32_t>(v < 0 ? -v : v);
    }
    return sum;
}

// The Paeth predictor without branches, so that the compiler can vectorise it.
inline BYTE Paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return static_cast<BYTE>(((pa <= pb) & (pa <= pc)) ? a : bc);
}

constexpr std::size_t kSumBlock = 4096;

// One row filtered into `out` (filter byte first). Adaptive rows take the first of
// None, Sub, Up, Average and Paeth with the least sum of weights, as libpng does.
class RowFilter {
public:
    RowFilter(std::size_t bytes, int pixelBytes, bool adaptive)
        : m_bytes(bytes), m_bpp(std::min(static_cast<std::size_t>(std::max(pixelBytes, 1)), bytes)),
          m_adaptive(adaptive), m_try(adaptive ? bytes + 1 : 0)
    {
    }

    void Filter(const BYTE* row, const BYTE* prev, BYTE* out)
    {
        out[0] = 0;
        std::memcpy(out + 1, row, m_bytes);
        if (!m_adaptive)
            return;
        std::uint64_t best = 0;
        for (std::size_t start = 0; start < m_bytes; start += kSumBlock)
            best += WeightSum(row + start, std::min(kSumBlock, m_bytes - start));
        for (BYTE type = 1; type <= 4; ++type) {
            const std::uint64_t sum = Apply(type, row, prev, m_try.data(), best);
            if (sum < best) {
                best = sum;
                std::memcpy(out, m_try.data(), m_bytes + 1);
            }
        }
    }

private:
    // Filters with `type` into `out`; may stop early, with a sum of at least `limit`,
    // once the sum reaches it.
    std::uint64_t Apply(BYTE type, const BYTE* row, const BYTE* prev, BYTE* out, std::uint64_t limit) const
    {
        out[0] = type;
        BYTE* f = out + 1;
        const std::size_t bpp = m_bpp;
        // The first pixel has no left neighbour: a and c are zero there.
        for (std::size_t i = 0; i < bpp; ++i) {
            const int b = prev[i];
            f[i] = static_cast<BYTE>(type == 1 ? row[i] : type == 3 ? row[i] - (b >> 1) : row[i] - b);
        }
        std::uint64_t sum = WeightSum(f, bpp);
        for (std::size_t start = bpp; start < m_bytes; start += kSumBlock) {
            const std::size_t end = std::min(m_bytes, start + kSumBlock);
            switch (type) {
            case 1:
                for (std::size_t i = start; i < end; ++i)
                    f[i] = static_cast<BYTE>(row[i] - row[i - bpp]);
                break;
            case 2:
                for (std::size_t i = start; i < end; ++i)
                    f[i] = static_cast<BYTE>(row[i] - prev[i]);
                break;
            case 3:
                for (std::size_t i = start; i < end; ++i)
                    f[i] = static_cast<BYTE>(row[i] - ((row[i - bpp] + prev[i]) >> 1));
                break;
            default:
                for (std::size_t i = start; i < end; ++i)
                    f[i] = static_cast<BYTE>(row[i] - Paeth(row[i - bpp], prev[i], prev[i - bpp]));
                break;
            }
            sum += WeightSum(f + start, end - start);
            // The sum only grows: once it reaches the best so far this filter has lost.
            if (sum >= limit)
                return sum;
        }
        return sum;
    }

    std::size_t m_bytes;
    std::size_t m_bpp;
    bool m_adaptive;
    std::vector<BYTE> m_try;
};

struct Run {
    std::uint64_t first = 0, end = 0; // rows
    std::vector<BYTE> out;            // its piece of the deflate stream
    uLong adler = 1;                  // of its filtered bytes
    uLong length = 0;                 // filtered bytes it covers
    bool done = false;
    bool ok = false;
};

struct Job {
    const PngRows& rows;
    int level;            // libdeflate's
    int zlibLevel;        // for flat runs
    std::size_t filtered; // bytes of one filtered row
};

// Filters rows [from, to) one at a time; `each` gets every filtered row.
template <class Each> void FilterRows(const Job& job, std::uint64_t from, std::uint64_t to, Each each)
{
    const std::size_t n = job.rows.bytes;
    std::vector<BYTE> prev(n, 0), cur(n), out(job.filtered);
    if (from > 0)
        job.rows.produce(from - 1, prev.data());
    RowFilter filter(n, job.rows.pixelBytes, job.rows.adaptive);
    for (std::uint64_t y = from; y < to; ++y) {
        job.rows.produce(y, cur.data());
        filter.Filter(cur.data(), prev.data(), out.data());
        each(out.data());
        prev.swap(cur);
    }
}

// Frees a worker's libdeflate compressor when it ends.
struct Compressor {
    explicit Compressor(int level) : c(libdeflate_alloc_compressor(level)) {}
    ~Compressor() { libdeflate_free_compressor(c); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    libdeflate_compressor* c;
};

// Flat colours filter to runs of zeros. There zlib is as quick as libdeflate and a few
// percent smaller, and its sync flush ends a run where the next can follow it.
bool MostlyZeros(const std::vector<BYTE>& data)
{
    std::size_t zeros = 0;
    for (const BYTE b : data)
        zeros += b == 0;
    return zeros * kFlatDenominator > data.size() * kFlatNumerator;
}

// `data` deflated by zlib into `out`, primed with `window` (the filtered bytes before
// it), a raw stream that ends (`last`) or goes on from a byte boundary.
bool ZlibDeflate(const std::vector<BYTE>& window, const std::vector<BYTE>& data, int level, bool last,
                 std::vector<BYTE>& out)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const std::size_t keep = std::min<std::size_t>(window.size(), kWindow);
    if (keep &&
        deflateSetDictionary(&z, window.data() + window.size() - keep, static_cast<uInt>(keep)) != Z_OK) {
        deflateEnd(&z);
        return false;
    }
    // Room for the stream, the sync flush's empty block and the end.
    out.resize(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return ok;
}

void Deflate(const Job& job, libdeflate_compressor* compressor, Run& run, bool last)
{
    std::vector<BYTE> data;
    data.reserve(static_cast<std::size_t>(run.end - run.first) * job.filtered);
    FilterRows(job, run.first, run.end,
               [&](const BYTE* row) { data.insert(data.end(), row, row + job.filtered); });
    run.adler = libdeflate_adler32(1, data.data(), data.size());
    run.length = static_cast<uLong>(data.size());
    if (MostlyZeros(data)) {
        // The 32 KiB of filtered rows before the run, made again here.
        std::vector<BYTE> window;
        if (run.first > 0) {
            const std::uint64_t back =
                std::min<std::uint64_t>(run.first, (kWindow + job.filtered - 1) / job.filtered);
            FilterRows(job, run.first - back, run.first,
                       [&](const BYTE* row) { window.insert(window.end(), row, row + job.filtered); });
        }
        run.ok = ZlibDeflate(window, data, job.zlibLevel, last, run.out);
        return;
    }
    if (!compressor)
        return;
    run.out.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
    run.out.resize(
        libdeflate_deflate_compress(compressor, data.data(), data.size(), run.out.data(), run.out.size()));
    run.ok = !run.out.empty() && (last || ReopenDeflateEnd(run.out));
}

void PutBigEndian(std::vector<BYTE>& out, uLong v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(v >> shift));
}

// The two bytes that open a zlib stream with a 32 KiB window at `level`.
void PutZlibHeader(std::vector<BYTE>& out, int level)
{
    const unsigned flags = level == Z_DEFAULT_COMPRESSION ? 2
                           : level < 2                    ? 0
                           : level < 6                    ? 1
                           : level == 6                   ? 2
                                                          : 3;
    unsigned header = (0x78u << 8) | (flags << 6);
    header += 31 - header % 31;
    out.insert(out.begin(), {static_cast<BYTE>(header >> 8), static_cast<BYTE>(header)});
}

bool WriteChunk(std::FILE* file, const char* type, const BYTE* data, std::size_t size)
{
    if (size > 0x7FFFFFFFu)
        return false;
    BYTE head[8];
    for (int i = 0; i < 4; ++i) {
        head[i] = static_cast<BYTE>(size >> (24 - 8 * i));
        head[4 + i] = static_cast<BYTE>(type[i]);
    }
    uLong crc = crc32(0, head + 4, 4);
    if (size)
        crc = crc32(crc, data, static_cast<uInt>(size));
    BYTE tail[4];
    for (int i = 0; i < 4; ++i)
        tail[i] = static_cast<BYTE>(crc >> (24 - 8 * i));
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

} // namespace

void SetPngSaveThreads(int threads)
{
    g_saveThreads = std::max(threads, 0);
}

int PngSaveThreads()
{
    const int n = g_saveThreads;
    return n > 0 ? n : AvailableCores();
}

bool DeflatePngRows(const PngRows& rows, int level, int threads, const PngDataSink& sink)
{
    if (rows.count == 0 || rows.bytes == 0 || !rows.produce)
        return false;
    const Job job{rows, level < 0 ? kDefaultLevel : std::min(level, 12),
                  level < 0 ? Z_DEFAULT_COMPRESSION : std::min(level, 9), rows.bytes + 1};
    const std::uint64_t perRun = std::max<std::uint64_t>(1, kRunBytes / job.filtered);
    std::vector<Run> runs(static_cast<std::size_t>((rows.count + perRun - 1) / perRun));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].first = i * perRun;
        runs[i].end = std::min<std::uint64_t>(rows.count, (i + 1) * perRun);
    }
    if (threads <= 0)
        threads = AvailableCores();
    const std::size_t helpers = std::min(static_cast<std::size_t>(threads), runs.size()) - 1;

    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // Takes the next run nobody has; false when none is left.
    auto takeOne = [&](libdeflate_compressor* compressor) {
        const std::size_t i = next++;
        if (i >= runs.size() || stop)
            return false;
        Deflate(job, compressor, runs[i], i + 1 == runs.size());
        std::lock_guard<std::mutex> lock(mutex);
        runs[i].done = true;
        finished.notify_all();
        return true;
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back([&] {
            const Compressor compressor(job.level);
            while (takeOne(compressor.c)) {
            }
        });

    // The calling thread works too, and hands the runs on in order as they finish.
    const Compressor compressor(job.level);
    bool ok = true;
    uLong adler = 1;
    for (std::size_t i = 0; i < runs.size() && ok; ++i) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (runs[i].done)
                    break;
                if (next >= runs.size()) {
                    finished.wait(lock, [&] { return runs[i].done; });
                    break;
                }
            }
            takeOne(compressor.c);
        }
        Run& run = runs[i];
        ok = run.ok;
        if (!ok)
            break;
        adler = i == 0 ? run.adler : adler32_combine(adler, run.adler, static_cast<z_off_t>(run.length));
        if (i == 0)
            PutZlibHeader(run.out, level);
        if (i + 1 == runs.size())
            PutBigEndian(run.out, adler);
        ok = sink(run.out.data(), run.out.size());
        std::vector<BYTE>().swap(run.out);
    }
    stop = true;
    for (std::thread& t : pool)
        t.join();
    return ok;
}

bool WritePngImageData(std::FILE* file, const PngRows& rows, int level, int threads,
                       const std::function<void()>& written)
{
    const bool ok = file && DeflatePngRows(rows, level, threads, [&](const BYTE* data, std::size_t size) {
                        if (!WriteChunk(file, "IDAT", data, size))
                            return false;
                        if (written)
                            written();
                        return true;
                    });
    return ok && WriteChunk(file, "IEND", nullptr, 0);
}
