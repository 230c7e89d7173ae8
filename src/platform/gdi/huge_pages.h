// Buffers of picture size: asking the kernel for huge pages before the first touch
// makes one fault per 2 MiB instead of one per 4 KiB.
#pragma once

#include <cstddef>

// Marks the whole 2 MiB pages inside [data, data + bytes); smaller buffers are left.
void AdviseHugePages(void* data, std::size_t bytes);
