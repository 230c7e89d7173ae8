// CPictureLoading: a big picture shown at once from a quick reduced decode while its
// full decode runs on a thread of its own. The full picture is read aside, as any
// open reads it, so a failure late in the file leaves nothing half made.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "canvas/dib_section_lite_ex.h"
#include "document/formats/image_format.h"
#include "document/picture_metadata.h"

class CPictureLoading {
public:
    CPictureLoading() = default;
    CPictureLoading(const CPictureLoading&) = delete;
    CPictureLoading& operator=(const CPictureLoading&) = delete;
    ~CPictureLoading();

    // Starts reading `path` as `format` in full; `preview` (taken) is what shows until
    // then, a reduction of a `width` x `height` picture.
    void Start(const ImageFormat& format, const std::string& path, CDIBSectionLiteEx& preview, int width,
               int height);
    bool Pending() const { return m_worker.joinable(); }
    // The full decode has ended; Take will not wait.
    bool Ready() const { return m_done.load(std::memory_order_acquire); }
    // Waits for the full decode and hands over what it read, as ImageFormat::Read
    // does; the preview goes.
    bool Take(CDIBSectionLiteEx& picture, PictureMetadata& metadata, SaveOptions& options,
              std::string& reason);

    const std::string& Path() const { return m_path; }
    const CDIBSectionLiteEx& Preview() const { return m_preview; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Run on the decoding thread before it reads the file, for tests that change the
    // file or hold the decode back.
    static std::function<void(const std::string& path)> s_beforeRead;

private:
    std::thread m_worker;
    std::atomic<bool> m_done{false};
    bool m_ok = false;
    CDIBSectionLiteEx m_picture;
    PictureMetadata m_metadata;
    SaveOptions m_options;
    std::string m_reason;
    std::string m_path;
    CDIBSectionLiteEx m_preview;
    int m_width = 0;
    int m_height = 0;
};
