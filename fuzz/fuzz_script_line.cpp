// Feeds arbitrary lines to the script runner's word splitter. A line either splits or
// is refused with a script error; the words, quoted again, split back to themselves.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "script/script_runner.h"
#include "script_quote.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    try {
        words = SplitScriptLine(line);
    } catch (const std::exception&) {
        return 0;
    }
    std::string again;
    for (const std::string& word : words)
        again += QuoteScriptWord(word) + ' ';
    if (SplitScriptLine(again) != words)
        __builtin_trap();
    return 0;
}
