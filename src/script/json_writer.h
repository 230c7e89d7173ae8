// A minimal writer of one-line JSON objects, for the runner's state lines.
#pragma once

#include <string>
#include <vector>

class JsonWriter {
public:
    JsonWriter& Begin()
    {
        Open('{');
        return *this;
    }
    JsonWriter& End()
    {
        Close('}');
        return *this;
    }
    JsonWriter& BeginArray()
    {
        Open('[');
        return *this;
    }
    JsonWriter& EndArray()
    {
        Close(']');
        return *this;
    }
    JsonWriter& Key(const std::string& k);
    JsonWriter& Str(const std::string& v);
    JsonWriter& Int(long long v)
    {
        Value(std::to_string(v));
        return *this;
    }
    // Whole numbers print as integers.
    JsonWriter& Number(double v);
    JsonWriter& Bool(bool v)
    {
        Value(v ? "true" : "false");
        return *this;
    }
    JsonWriter& Null()
    {
        Value("null");
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    void Open(char c);
    void Close(char c);
    void Value(const std::string& raw);
    void Separator();
    std::string m_text;
    std::vector<bool> m_first; // per open container: no element written yet
    bool m_afterKey = false;
};
