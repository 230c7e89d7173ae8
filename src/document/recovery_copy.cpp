#include "document/recovery_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "document/daubery_doc.h"
#include "platform/framework/alpha_dib_header.h"
#include "platform/framework/user_folders.h"
#include "platform/gdi/huge_pages.h"

namespace {

namespace fs = std::filesystem;

// The file: a magic line, then records of a four-letter tag, a 64-bit little-endian
// length and that many bytes. Unknown tags are skipped.
constexpr char kMagic[] = "DAUBERY RECOVERY 1\n";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr char kSuffix[] = ".recovery";

// Field 22 of /proc/PID/stat: when the process started. The process name (field 2) is
// in parentheses and may itself hold spaces or parentheses, so counting starts after
// its last closing parenthesis.
std::uint64_t StartTime(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::size_t at = close + 1;
    for (int field = 3; field < 22; ++field) {
        at = text.find(' ', at + 1);
        if (at == std::string::npos)
            return 0;
    }
    return std::strtoull(text.c_str() + at + 1, nullptr, 10);
}

void PutRecord(std::vector<BYTE>& out, const char* tag, const BYTE* data, std::size_t size)
{
    out.insert(out.end(), tag, tag + 4);
    for (int i = 0; i < 8; ++i)
        out.push_back(BYTE(std::uint64_t(size) >> (8 * i)));
    out.insert(out.end(), data, data + size);
}

void PutText(std::vector<BYTE>& out, const char* tag, const std::string& text)
{
    PutRecord(out, tag, reinterpret_cast<const BYTE*>(text.data()), text.size());
}

// Reads whole from `fd` at `at`, however the reads come.
bool ReadAt(int fd, void* data, std::size_t size, std::uint64_t& at)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= std::size_t(n);
        at += std::uint64_t(n);
    }
    return true;
}

// Reads the records one by one, each length checked against what is left of the file;
// `headOnly` stops before the picture.
bool ReadCopy(int fd, RecoveryCopy& copy, bool headOnly)
{
    copy = RecoveryCopy{};
    struct stat st {};
    char magic[kMagicSize];
    std::uint64_t at = 0;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) < kMagicSize ||
        !ReadAt(fd, magic, kMagicSize, at) || std::memcmp(magic, kMagic, kMagicSize) != 0)
        return false;
    std::uint64_t left = std::uint64_t(st.st_size) - kMagicSize;
    bool havePid = false;
    while (left > 0) {
        // The history's records are appended as the changes happen: one cut short by a
        // crash ends the copy there, and the picture and the records before it stand.
        const bool appended = !copy.dib.empty();
        BYTE head[12];
        if (left < sizeof head || !ReadAt(fd, head, sizeof head, at))
            return appended && havePid;
        left -= sizeof head;
        const std::string tag(head, head + 4);
        std::uint64_t size = 0;
        for (int i = 0; i < 8; ++i)
            size |= std::uint64_t(head[4 + i]) << (8 * i);
        if (size > left)
            return appended && havePid;
        left -= size;
        if (tag == "DIB " && headOnly)
            return havePid;
        std::vector<BYTE> data;
        try {
            data.resize(std::size_t(size));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ReadAt(fd, data.data(), data.size(), at))
            return false;
        const bool isText = tag == "PID " || tag == "STRT" || tag == "PATH" || tag == "TITL" || tag == "QUAL";
        const std::string text = isText ? std::string(data.begin(), data.end()) : std::string();
        if (tag == "PID ") {
            copy.pid = std::strtol(text.c_str(), nullptr, 10);
            havePid = true;
        } else if (tag == "STRT") {
            copy.started = std::strtoull(text.c_str(), nullptr, 10);
        } else if (tag == "PATH") {
            copy.path = text;
        } else if (tag == "TITL") {
            copy.title = text;
        } else if (tag == "QUAL") {
            const long quality = std::strtol(text.c_str(), nullptr, 10);
            copy.options.quality = quality >= 1 && quality <= 100 ? int(quality) : 0;
        } else if (tag == "PALT") {
            // Its depth, then B G R A a entry; one of another shape is left out.
            const BYTE depth = data.empty() ? 0 : data[0];
            if ((depth == 1 || depth == 2 || depth == 4 || depth == 8) && data.size() % 4 == 1 &&
                data.size() / 4 <= 256) {
                copy.options.paletteDepth = depth;
                copy.options.palette.clear();
                for (std::size_t i = 1; i + 4 <= data.size(); i += 4)
                    copy.options.palette.push_back(RGBQUAD{data[i], data[i + 1], data[i + 2], data[i + 3]});
            }
        } else if (tag == "EXIF") {
            copy.metadata.exif = std::move(data);
        } else if (tag == "ICCP") {
            copy.metadata.icc = std::move(data);
        } else if (tag == "XMP ") {
            copy.metadata.xmp = std::move(data);
        } else if (tag == "DIB ") {
            copy.dib = std::move(data);
        } else if (HistoryJournal::IsJournalTag(tag)) {
            copy.journal.emplace_back(tag, std::move(data));
        }
    }
    return havePid && !copy.dib.empty();
}

} // namespace

std::string RecoveryFolder()
{
    const std::string base = UserBaseFolder("XDG_STATE_HOME", ".local/state");
    if (base.empty())
        return {};
    const fs::path folder = fs::path(base) / "daubery" / "recovery";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return {};
    // Only the user may see what was being drawn, and only a folder of the user's is
    // used: one planted by another user, or a link to one, is not.
    for (const fs::path& path : {folder.parent_path(), folder}) {
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool ours = fd >= 0 && fstat(fd, &st) == 0 && st.st_uid == geteuid() &&
                          ((st.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
        if (fd >= 0)
            close(fd);
        if (!ours)
            return {};
    }
    return folder.string();
}

std::string OwnRecoveryFile(const std::string& folder)
{
    // The start time tells this process from an earlier one given the same number, as
    // every start in a fresh process namespace is.
    const long pid = long(getpid());
    return folder + "/" + std::to_string(pid) + "-" + std::to_string(StartTime(pid)) + kSuffix;
}

RecoveryCopy SnapshotForRecovery(const CDauberyDoc& doc)
{
    RecoverySnapshot snapshot(doc);
    snapshot.Continue(SIZE_MAX);
    return snapshot.Take();
}

RecoverySnapshot::RecoverySnapshot(const CDauberyDoc& doc, bool streamed)
{
    m_copy.pid = long(getpid());
    m_copy.started = StartTime(m_copy.pid);
    m_copy.path = doc.GetPathName();
    m_copy.title = doc.GetTitle();
    m_copy.metadata = doc.m_metadata;
    m_copy.options = doc.m_saveOptions;
    m_changes = doc.m_nChanges;
    // Every row the picture holds, whatever its header's image size says; the bytes are
    // copied once, into room that is not cleared first.
    const CDIBSectionLite& picture = doc.m_picture;
    if (picture.IsEmpty()) {
        m_failed = true;
        return;
    }
    m_bits = picture.m_pBits;
    m_rows = picture.RowBytes();
    BITMAPINFOHEADER header = picture.m_info.bmiHeader;
    header.biSizeImage = static_cast<DWORD>(m_rows);
    m_alpha = picture.HasAlpha();
    const std::size_t colors = m_alpha ? kV5HeaderSize - sizeof header
                                       : sizeof(RGBQUAD) * static_cast<std::size_t>(picture.m_nColorCount);
    m_headerBytes = sizeof header + colors;
    try {
        m_copy.dib.reserve(sizeof header + colors + (streamed ? 0 : m_rows));
        if (!streamed)
            AdviseHugePages(m_copy.dib.data(), m_copy.dib.capacity());
    } catch (const std::bad_alloc&) {
        m_failed = true;
        return;
    }
    m_copy.dib.resize(sizeof header + colors);
    if (m_alpha) {
        WriteAlphaDibHeader(m_copy.dib.data(), header.biWidth, header.biHeight, header.biXPelsPerMeter,
                            header.biYPelsPerMeter, header.biSizeImage);
        return;
    }
    std::memcpy(m_copy.dib.data(), &header, sizeof header);
    std::memcpy(m_copy.dib.data() + sizeof header, picture.m_info.bmiColors, colors);
}

void RecoverySnapshot::CopyRows(BYTE* out, std::size_t n)
{
    std::memcpy(out, m_bits + m_done, n);
    if (m_alpha) {
        // The first fourth byte at or after m_done, counted from the rows' start.
        for (std::size_t i = m_done + (3 - m_done % 4); i < m_done + n; i += 4)
            out[i - m_done] = static_cast<BYTE>(255 - out[i - m_done]);
    }
    m_done += n;
}

bool RecoverySnapshot::Continue(std::size_t bytes)
{
    if (m_failed)
        return false;
    const std::size_t n = std::min(bytes, m_rows - m_done);
    const std::size_t at = m_copy.dib.size();
    m_copy.dib.resize(at + n);
    CopyRows(m_copy.dib.data() + at, n);
    return m_done == m_rows;
}

bool RecoverySnapshot::NextSlice(std::size_t bytes, std::vector<BYTE>& slice)
{
    slice.clear();
    if (m_failed)
        return false;
    const std::size_t n = std::min(bytes, m_rows - m_done);
    try {
        if (!m_headerSent) {
            slice = std::move(m_copy.dib);
            m_copy.dib = {};
            m_headerSent = true;
        }
        const std::size_t at = slice.size();
        slice.resize(at + n);
        CopyRows(slice.data() + at, n);
    } catch (const std::bad_alloc&) {
        m_failed = true;
        return false;
    }
    return m_done == m_rows;
}

bool RecoverySnapshot::Unchanged(const CDauberyDoc& doc) const
{
    return !m_failed && doc.m_nChanges == m_changes && doc.m_picture.m_pBits == m_bits &&
           doc.m_picture.RowBytes() == m_rows;
}

namespace {

// A locked temporary file beside `file`, or -1. A start that clears away temporaries
// may take one between its creation and the lock; then another is made.
int LockedTemporary(const std::string& file, std::string& temp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = file + ".XXXXXX";
        const int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat mine {
        }, named{};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &mine) == 0 && lstat(temp.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
    return -1;
}

// Writes all of `data`, however the writes come.
bool WriteAll(int fd, const BYTE* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Begins a copy in a new locked temporary: everything before the picture's rows, the
// packed picture being `dibBytes` long. -1 on any failure.
int BeginTemporary(const std::string& file, const RecoveryCopy& copy, std::uint64_t dibBytes,
                   std::string& temp)
{
    std::vector<BYTE> head(kMagic, kMagic + kMagicSize);
    PutText(head, "PID ", std::to_string(copy.pid));
    PutText(head, "STRT", std::to_string(copy.started));
    PutText(head, "PATH", copy.path);
    PutText(head, "TITL", copy.title);
    // Older copies have none: a JPEG then saves at 100, as it did.
    if (copy.options.quality > 0)
        PutText(head, "QUAL", std::to_string(copy.options.quality));
    if (!copy.options.palette.empty() && copy.options.palette.size() <= 256) {
        std::vector<BYTE> palette{BYTE(copy.options.paletteDepth)};
        for (const RGBQUAD& e : copy.options.palette)
            palette.insert(palette.end(), {e.rgbBlue, e.rgbGreen, e.rgbRed, e.rgbReserved});
        PutRecord(head, "PALT", palette.data(), palette.size());
    }
    PutRecord(head, "EXIF", copy.metadata.exif.data(), copy.metadata.exif.size());
    PutRecord(head, "ICCP", copy.metadata.icc.data(), copy.metadata.icc.size());
    PutRecord(head, "XMP ", copy.metadata.xmp.data(), copy.metadata.xmp.size());
    // The picture goes last, its length told before its bytes come.
    PutRecord(head, "DIB ", nullptr, 0);
    for (int i = 0; i < 8; ++i)
        head[head.size() - 8 + i] = BYTE(dibBytes >> (8 * i));
    // A temporary file of the user's alone, synced, then renamed over the copy. (The
    // shared safe-save helper is not used: it settles file modes through the process's
    // umask, which is not safe off the main thread.)
    const int fd = LockedTemporary(file, temp);
    if (fd >= 0 && !WriteAll(fd, head.data(), head.size())) {
        unlink(temp.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

// Writes the "HIST" record of a frozen history through a buffer of a megabyte.
bool WriteHistory(int fd, const HistoryJournal::Frozen& history)
{
    const std::uint64_t size = history.Size();
    std::vector<BYTE> buffer;
    buffer.reserve(1 << 20);
    PutRecord(buffer, "HIST", nullptr, 0);
    for (int i = 0; i < 8; ++i)
        buffer[4 + i] = BYTE(size >> (8 * i));
    std::uint64_t written = 0;
    const bool ok = history.WriteTo([&](const BYTE* data, std::size_t n) {
        written += n;
        if (buffer.size() + n > buffer.capacity()) {
            if (!WriteAll(fd, buffer.data(), buffer.size()))
                return false;
            buffer.clear();
            if (n >= buffer.capacity())
                return WriteAll(fd, data, n);
        }
        buffer.insert(buffer.end(), data, data + n);
        return true;
    });
    // A payload other than its size said would leave a copy that reads wrong.
    return ok && written == size && WriteAll(fd, buffer.data(), buffer.size());
}

// Ends a begun copy with the history and syncs it; on failure the temporary goes.
bool FinishTemporary(int fd, const std::string& temp, const std::vector<BYTE>& history,
                     const HistoryJournal::Frozen* frozen = nullptr)
{
    std::vector<BYTE> record;
    if (!history.empty())
        PutRecord(record, "HIST", history.data(), history.size());
    if (WriteAll(fd, record.data(), record.size()) && (!frozen || WriteHistory(fd, *frozen)) &&
        fsync(fd) == 0)
        return true;
    unlink(temp.c_str());
    close(fd);
    return false;
}

// Writes the copy to a new locked temporary and syncs it; -1 on any failure.
int WriteTemporary(const std::string& file, const RecoveryCopy& copy, std::string& temp)
{
    if (copy.dib.empty())
        return -1;
    // The picture goes straight from its block, without a second copy.
    const int fd = BeginTemporary(file, copy, copy.dib.size(), temp);
    if (fd < 0)
        return -1;
    if (!WriteAll(fd, copy.dib.data(), copy.dib.size())) {
        unlink(temp.c_str());
        close(fd);
        return -1;
    }
    return FinishTemporary(fd, temp, copy.history) ? fd : -1;
}

// Appends to the copy in place and syncs it.
bool AppendRecords(int fd, const std::vector<BYTE>& records)
{
    return lseek(fd, 0, SEEK_END) >= 0 && WriteAll(fd, records.data(), records.size()) && fdatasync(fd) == 0;
}

void SyncFolderOf(const std::string& file)
{
    const std::string folder = fs::path(file).parent_path().string();
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Puts a written temporary in place, keeping it open and locked in `held`.
bool PutInPlace(int fd, const std::string& temp, const std::string& file, int* held)
{
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    if (held) {
        if (*held >= 0)
            close(*held);
        *held = fd;
    } else {
        close(fd);
    }
    return true;
}

} // namespace

bool WriteRecoveryCopy(const std::string& file, const RecoveryCopy& copy, int* held)
{
    std::string temp;
    const int fd = WriteTemporary(file, copy, temp);
    if (fd < 0 || !PutInPlace(fd, temp, file, held))
        return false;
    SyncFolderOf(file);
    return true;
}

bool ReadRecoveryCopy(const std::string& file, RecoveryCopy& copy)
{
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ReadCopy(fd, copy, false);
    close(fd);
    return ok;
}

bool ReadRecoveryCopy(int fd, RecoveryCopy& copy, bool headOnly)
{
    return ReadCopy(fd, copy, headOnly);
}

RecoveryWriter::RecoveryWriter() : m_thread([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    DropStream();
    if (m_held >= 0)
        close(m_held);
}

void RecoveryWriter::Write(const std::string& file, RecoveryCopy copy)
{
    Post(Request{Kind::Whole, file, std::move(copy), {}});
}

void RecoveryWriter::Append(const std::string& file, std::vector<BYTE> records)
{
    Post(Request{Kind::Append, file, std::nullopt, std::move(records)});
}

void RecoveryWriter::Begin(const std::string& file, const RecoveryCopy& head, std::uint64_t dibBytes)
{
    RecoveryCopy copy;
    copy.pid = head.pid;
    copy.started = head.started;
    copy.path = head.path;
    copy.title = head.title;
    copy.metadata = head.metadata;
    copy.options = head.options;
    Post(Request{Kind::Begin, file, std::move(copy), {}, dibBytes});
}

void RecoveryWriter::Slice(std::vector<BYTE> bytes)
{
    Post(Request{Kind::Slice, {}, std::nullopt, std::move(bytes)});
}

void RecoveryWriter::Finish(std::vector<BYTE> history)
{
    Post(Request{Kind::Finish, {}, std::nullopt, std::move(history)});
}

void RecoveryWriter::Finish(std::shared_ptr<const HistoryJournal::Frozen> history)
{
    Request request{Kind::Finish, {}, std::nullopt, {}};
    request.history = std::move(history);
    Post(std::move(request));
}

void RecoveryWriter::Remove(const std::string& file)
{
    {
        // At once, not in turn: a process killed right after a save must not leave the
        // copy of what it saved to be offered again. A write under way sees the new
        // generation and is not put in place.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        unlink(file.c_str());
        if (m_held >= 0)
            close(m_held);
        m_held = -1;
        m_lastMade = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
}

bool RecoveryWriter::LastWriteMade()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastMade;
}

void RecoveryWriter::WaitForBacklog(std::size_t most)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, most] { return m_waiting.size() + (m_busy ? 1 : 0) <= most; });
}

void RecoveryWriter::Post(Request request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        request.generation = m_generation;
        // A copy made whole drops everything before it; a streamed one begun again
        // drops the slices of the one before, but the records appended to the copy in
        // place still go to it in turn.
        if (request.kind == Kind::Whole)
            m_waiting.clear();
        if (request.kind == Kind::Begin)
            std::erase_if(m_waiting, [](const Request& r) { return r.kind != Kind::Append; });
        m_waiting.push_back(std::move(request));
    }
    m_changed.notify_all();
}

void RecoveryWriter::Wait()
{
    WaitForBacklog(0);
}

void RecoveryWriter::DropStream()
{
    if (m_stream.fd < 0)
        return;
    unlink(m_stream.temp.c_str());
    close(m_stream.fd);
    m_stream = Stream{};
}

void RecoveryWriter::Streamed(std::unique_lock<std::mutex>& lock, Request& request)
{
    // Only the thread touches the stream; the lock is let go for the writing itself.
    if (request.kind == Kind::Begin) {
        DropStream();
        if (request.generation != m_generation)
            return;
        lock.unlock();
        Stream stream{-1, request.file, {}, request.generation};
        stream.fd = BeginTemporary(request.file, *request.copy, request.dibBytes, stream.temp);
        lock.lock();
        m_stream = std::move(stream);
        if (m_stream.fd < 0)
            m_lastMade = false;
        return;
    }
    if (m_stream.fd < 0)
        return;
    const int fd = m_stream.fd;
    lock.unlock();
    const bool ok = request.kind == Kind::Slice
                        ? WriteAll(fd, request.records.data(), request.records.size())
                        : FinishTemporary(fd, m_stream.temp, request.records, request.history.get());
    lock.lock();
    if (!ok) {
        // FinishTemporary has let the temporary go itself.
        if (request.kind == Kind::Finish)
            m_stream = Stream{};
        DropStream();
        m_lastMade = false;
        return;
    }
    if (request.kind == Kind::Slice)
        return;
    if (m_stream.generation != m_generation) {
        DropStream();
        return;
    }
    const Stream done = std::exchange(m_stream, Stream{});
    m_lastMade = PutInPlace(done.fd, done.temp, done.file, &m_held);
    if (m_lastMade) {
        lock.unlock();
        SyncFolderOf(done.file);
        lock.lock();
    }
}

void RecoveryWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return !m_waiting.empty() || m_stop || (m_stream.fd >= 0 && m_stream.generation != m_generation);
        });
        // A streamed copy begun before a removal is never put in place.
        if (m_stream.fd >= 0 && m_stream.generation != m_generation)
            DropStream();
        if (m_waiting.empty()) {
            if (m_stop)
                return;
            continue;
        }
        Request request = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
        if (request.kind == Kind::Append) {
            // Appended under the lock: a removal meanwhile must not find a half record.
            if (request.generation == m_generation && m_held >= 0)
                m_lastMade = AppendRecords(m_held, request.records);
        } else if (request.kind != Kind::Whole) {
            Streamed(lock, request);
        } else {
            DropStream();
            lock.unlock();
            std::string temp;
            const int fd = WriteTemporary(request.file, *request.copy, temp);
            lock.lock();
            bool made = false;
            if (request.generation != m_generation) {
                if (fd >= 0) {
                    unlink(temp.c_str());
                    close(fd);
                }
            } else {
                made = fd >= 0 && PutInPlace(fd, temp, request.file, &m_held);
                m_lastMade = made;
            }
            lock.unlock();
            if (made)
                SyncFolderOf(request.file);
            lock.lock();
        }
        // The buffers go here, off the drawing thread.
        lock.unlock();
        request = Request{};
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
