#include "document/jpeg_adapter.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include <jpeglib.h>
// jpeglib.h must come first: jerror.h relies on its types.
#include <jerror.h>

#include "platform/framework/regular_file.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// The library's standard error manager, with a fatal error jumping back to the caller
// instead of ending the process. The message is kept for debugging only.
struct ErrorManager {
    jpeg_error_mgr pub;
    void (*defaultEmit)(j_common_ptr, int);
    std::jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitToRecovery(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->recovery, 1);
}

// libjpeg only warns about a file that ends inside its scan data (or whose scan data
// stops at a marker), and pads the rest of the picture with grey. Such a file is
// damaged; it opens as nothing rather than as a picture partly made up.
void EmitMessage(j_common_ptr info, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        ExitToRecovery(info);
    err->defaultEmit(info, level);
}

// Every scan of a progressive file is a pass over the whole picture, so a file of
// many small scans takes time in proportion to scans x picture size. No encoder writes
// more than a few dozen; beyond the bound the file is refused. Bigger pictures get
// fewer, so the work of an open stays bounded.
constexpr long kMaxScans = 1000;
constexpr std::uint64_t kMaxScanPixels = std::uint64_t(30) * 100'000'000;

struct ScanLimit {
    jpeg_progress_mgr pub;
    long maxScans = kMaxScans;
};

void CheckScans(j_common_ptr common)
{
    if (!common->is_decompressor)
        return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* limit = reinterpret_cast<ScanLimit*>(common->progress);
    if (info->input_scan_number > limit->maxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(common->err);
        std::snprintf(err->message, sizeof err->message, "more than %ld scans", limit->maxScans);
        std::longjmp(err->recovery, 1);
    }
}

// The memory libjpeg itself needs beyond the output rows: a file of several scans
// keeps the coefficients of the whole picture (64 per block, every component).
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info)
{
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info)))
        return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const std::uint64_t wide = (std::uint64_t(comp.width_in_blocks) + comp.h_samp_factor - 1) /
                                   comp.h_samp_factor * comp.h_samp_factor;
        const std::uint64_t high = (std::uint64_t(comp.height_in_blocks) + comp.v_samp_factor - 1) /
                                   comp.v_samp_factor * comp.v_samp_factor;
        bytes += wide * high * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

jpeg_error_mgr* InstallErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.defaultEmit = err.pub.emit_message;
    err.pub.error_exit = ExitToRecovery;
    err.pub.emit_message = EmitMessage;
    err.message[0] = '\0';
    return &err.pub;
}

// Adobe's writers store CMYK inverted (0 is full ink); other writers store ink amounts.
void ConvertCmykRow(const BYTE* cmyk, unsigned width, bool inverted, BYTE* out)
{
    for (unsigned x = 0; x < width; ++x, cmyk += 4, out += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        BYTE r = static_cast<BYTE>((c * k + 127) / 255);
        BYTE g = static_cast<BYTE>((m * k + 127) / 255);
        BYTE b = static_cast<BYTE>((y * k + 127) / 255);
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

// Decodes into `target`: the library writes B G R straight into the target's rows, but
// for CMYK, converted here through a one-row array.
bool Decode(std::FILE* file, JpegRowTarget& target, unsigned reduction)
{
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = InstallErrorManager(err);
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    ScanLimit scans;
    scans.pub.progress_monitor = CheckScans;
    info.progress = &scans.pub;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Plain arrays: a library error jumps back past this frame's destructors.
    JpegQuantTable tables[NUM_QUANT_TBLS];
    std::size_t tableCount = 0;
    for (const JQUANT_TBL* table : info.quant_tbl_ptrs) {
        if (!table)
            break;
        std::copy(std::begin(table->quantval), std::end(table->quantval), tables[tableCount++].begin());
    }
    target.Tables(std::span<const JpegQuantTable>(tables, tableCount));
    // A picture too big to hold is refused before the library allocates for it; what
    // the library keeps for itself counts against the same cap.
    const std::uint64_t pixels = std::uint64_t(info.image_width) * info.image_height;
    const std::uint64_t cap = GetDibMemoryCap();
    const std::uint64_t rows = pixels * 3;
    if (rows > cap || CoefficientBytes(info) > cap - rows) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const unsigned chosen = target.Reduction(info.image_width, info.image_height, reduction);
    if (chosen != 1 && chosen != 2 && chosen != 4 && chosen != 8) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(cap - rows, LONG_MAX));
    scans.maxScans = static_cast<long>(
        std::min<std::uint64_t>(kMaxScans, kMaxScanPixels / std::max<std::uint64_t>(pixels, 1)));
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (info.num_components != 1 && info.num_components != 3)
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    else
        info.out_color_space = JCS_EXT_BGR;
    // libjpeg-turbo decodes straight at 1/2, 1/4 and 1/8 of the size, at a fraction of
    // the work.
    info.scale_num = 1;
    info.scale_denom = chosen;
    jpeg_start_decompress(&info);

    const unsigned width = info.output_width;
    const unsigned components = static_cast<unsigned>(info.output_components);
    if (!target.Begin(width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY scratch = nullptr;
    if (cmyk)
        scratch = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            width * components, 1);
    while (info.output_scanline < info.output_height) {
        if (!scratch) {
            JSAMPROW row = target.Row(info.output_scanline);
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, scratch, 1);
        ConvertCmykRow(scratch[0], width, info.saw_Adobe_marker, target.Row(info.output_scanline - 1));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(std::FILE* file, JpegRowTarget& target)
{
    return file && Decode(file, target, 1);
}

bool DecodeJpegFile(const std::string& path, JpegRowTarget& target, unsigned reduction)
{
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8)
        return false;
    std::FILE* file = OpenRegularFile(path);
    if (!file)
        return false;
    bool ok = Decode(file, target, reduction);
    std::fclose(file);
    return ok;
}

bool EncodeJpeg(std::FILE* file, unsigned width, unsigned height, int quality, JpegOrder order,
                const JpegRowSource& row, const std::vector<JpegMarker>& markers)
{
    if (!file || width == 0 || height == 0)
        return false;
    jpeg_compress_struct info;
    ErrorManager err;
    info.err = InstallErrorManager(err);
    if (setjmp(err.recovery)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = order == JpegOrder::Rgb ? JCS_RGB : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (const JpegMarker& marker : markers)
        jpeg_write_marker(&info, marker.code, marker.payload.data(),
                          static_cast<unsigned>(marker.payload.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW samples = const_cast<JSAMPROW>(row(info.next_scanline));
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

unsigned JpegReductionFor(unsigned width, unsigned height, unsigned shownWidth, unsigned shownHeight)
{
    for (unsigned d = 8; d > 1; d /= 2)
        if ((width + d - 1) / d >= shownWidth && (height + d - 1) / d >= shownHeight)
            return d;
    return 1;
}
