// A path's folder and file name, split at its last "/" byte for byte, so that any UTF-8
// name keeps its characters whole. Paths are taken as written: nothing is resolved.
#pragma once

#include <string>
#include <string_view>

// Where the file's name begins: just after the last "/", or 0 when there is none.
inline std::size_t FileNameStart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// "b.png" for "/a/b.png"; the whole path when it has no "/".
inline std::string FileNameOf(const std::string& path)
{
    return path.substr(FileNameStart(path));
}

// The folder the file is in: "/a" for "/a/b.png", "/" for "/b.png", "." for "b.png".
inline std::string FolderOf(const std::string& path)
{
    const std::size_t start = FileNameStart(path);
    if (start == 0)
        return ".";
    return start == 1 ? "/" : path.substr(0, start - 1);
}

// The folder with its "/": "/a/" for "/a/b.png", "" for "b.png", so that it and another
// name make the path of a file beside this one.
inline std::string FolderPrefixOf(const std::string& path)
{
    return path.substr(0, FileNameStart(path));
}
