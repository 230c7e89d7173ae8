/*
 * Builds JSON text by appending to one string and places the commas itself. Each value and opening
 * bracket first passes through Separator, which keeps one flag per open container. Callers must
 * pair the opening and closing calls and follow each key with its value.
 */
#include "script/json_writer.h"

#include <cstdio>

// After a key, only the pending mark is cleared, so its value gets no comma. Otherwise the first
// element goes in bare and later ones follow a comma.
void JsonWriter::Separator()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back())
            m_text += ", ";
        m_first.back() = false;
    }
}

void JsonWriter::Open(char c)
{
    Separator();
    m_text += c;
    m_first.push_back(true);
}

void JsonWriter::Close(char c)
{
    m_text += c;
    if (!m_first.empty())
        m_first.pop_back();
}

void JsonWriter::Value(const std::string& raw)
{
    Separator();
    m_text += raw;
}

JsonWriter& JsonWriter::Key(const std::string& k)
{
    Str(k);
    m_text += ": ";
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Str(const std::string& v)
{
    std::string out = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up do not count as control characters and pass through
    // unchanged.
    for (unsigned char c : v) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    Value(out);
    return *this;
}

JsonWriter& JsonWriter::Number(double v)
{
    if (v == static_cast<double>(static_cast<long long>(v)))
        return Int(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    Value(buf);
    return *this;
}
