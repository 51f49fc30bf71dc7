#pragma once

// `radixel --export FILE FROM TO NUMBER`: the worked solution written to a file, PNG, SVG or PDF
// by its extension, with no window shown, for scripts. The arguments are taken as if typed into
// the window's fields. `radixel --export FILE.pdf --variants=N --kind=KIND… [--tasks=K]
// [--set=NUMBER] [--solutions]` writes a class set of variants as the «Варианты» dialog does,
// and prints the set's number.
namespace radixel {

// Whether the program was started to export (its first argument is --export).
bool IsExportCommand(int argc, char* argv[]);

// Writes the file and returns the exit status: 0 when written; 1 when the number or a base is
// rejected, 2 for wrong usage, 3 when the file could not be written (an older file of the name
// is kept). Every failure is one Russian line of standard error.
int RunExport(int argc, char* argv[]);

} // namespace radixel
