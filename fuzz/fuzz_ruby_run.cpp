// Fuzzes the ruby conversion run through the run frame; see fuzz_run.h for the input layout.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(zanver::Dialect::ruby, data, size);
}
