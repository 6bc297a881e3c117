#pragma once
// The standard streams as zanverc uses them: bytes in, bytes out.
namespace zanverc {

// The standard streams carry the bytes unchanged (binary mode on Windows, where the C
// library would otherwise turn LF into CR LF and stop at a Ctrl+Z); nothing elsewhere.
void use_binary_standard_streams();

// Whether standard output is a pipe whose reader has gone away (`zanverc ... | head -1`):
// the run then ends quietly, as filters do, instead of reporting the failed write.
bool standard_output_reader_gone();

}  // namespace zanverc
