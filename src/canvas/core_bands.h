// Whole-picture work shared out in bands of rows over the cores this process may use.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/framework/available_cores.h"

// Threads a whole-picture command uses: 0, the default, for every core this process may
// use, with small pictures kept on one; any other number is used as it is, however small
// the picture, so one thread and many can be compared on small pictures.
void SetPictureThreads(int threads);

// Calls `work(first, end)` on consecutive bands covering [0, count), on as many threads
// as chosen, the calling thread one of them; returns when every band is done. `bytes` is about
// how much memory the whole work touches, to keep small work on one thread. Bands must
// not write the same bytes.
void RunInBands(int count, std::uint64_t bytes, const std::function<void(int first, int end)>& work);
