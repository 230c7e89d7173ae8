/*
 * Runs one full decode on a worker thread beside a preview. Start clears the result members, the
 * worker fills them, and Take joins it before moving them out. Until that join, other threads may
 * only poll the atomic flag.
 */
#include "document/picture_loading.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

std::function<void(const std::string&)> CPictureLoading::s_beforeRead;

CPictureLoading::~CPictureLoading()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CPictureLoading::Start(const ImageFormat& format, const std::string& path, CDIBSectionLiteEx& preview,
                            int width, int height)
{
    // Assigning over a joinable std::thread ends the program, and the earlier worker may still be
    // writing the members reset below.
    if (m_worker.joinable())
        m_worker.join();
    m_path = path;
    m_preview.Reset();
    m_preview.Swap(preview);
    m_width = width;
    m_height = height;
    m_ok = false;
    m_picture.Reset();
    m_metadata = PictureMetadata{};
    m_options = SaveOptions{};
    m_reason.clear();
    m_done.store(false, std::memory_order_relaxed);
    // `format` is captured by reference and must outlive the thread; the path and the hook are
    // copied.
    m_worker = std::thread([this, &format, path, before = s_beforeRead] {
        // On one core the preview's first paint comes before this; later the thread has
        // the core to itself.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        if (before)
            before(path);
        m_ok = format.Read(path, m_picture, m_metadata, m_options, m_reason);
        // Stored last, with release order, so whoever sees true also sees the results.
        m_done.store(true, std::memory_order_release);
    });
}

bool CPictureLoading::Take(CDIBSectionLiteEx& picture, PictureMetadata& metadata, SaveOptions& options,
                           std::string& reason)
{
    if (m_worker.joinable())
        m_worker.join();
    m_preview.Reset();
    m_width = m_height = 0;
    picture.Reset();
    picture.Swap(m_picture);
    metadata = std::move(m_metadata);
    options = m_options;
    reason = std::move(m_reason);
    return m_ok;
}
