// The x87 control-word routines and the rounding of the dwell time. They run real x87
// instructions, so they need a target where long double is the 80-bit extended type (i686 and
// x86_64 with GCC or clang).
#pragma once

#include <cstdint>

extern "C++" {

// The process-wide default control word: what the run time loads into the processor at program
// start and after it takes over a processor exception. 0x1332: extended precision, rounding to
// nearest, invalid-operation, zero-divide and overflow unmasked.
extern uint16_t DefaultFpuControlWord;

// Makes word both the default word and the processor's control word, with the exception flags
// cleared: stores it in DefaultFpuControlWord, then FNCLEX, then FLDCW from
// DefaultFpuControlWord.
void SetFpuControlWord(uint16_t word);

// The ceiling of value as a signed 64-bit integer, converted by FISTP under rounding toward
// plus infinity (0x1B32). Throws gui::EInvalidOp "Invalid floating point operation" for a NaN,
// an infinity, an operand the x87 does not support, or a ceiling outside the int64_t range.
// On both paths DefaultFpuControlWord and the processor's control word end as the default word
// was on entry, with the exception flags clear.
int64_t RoundUpToInt64(long double value);

// The processor's control word (FNSTCW), with the reserved bits 6, 7 and 13-15 cleared:
// processors differ in what they store there (current ones set bit 6, so 0x1332 loaded reads
// back as 0x1372 raw). With them cleared the result equals the word that was loaded whenever
// that word's reserved bits are 0, as they are in every word the program uses.
uint16_t CurrentFpuControlWord();

// The processor's status word (FNSTSW).
uint16_t CurrentFpuStatusWord();

// Loads DefaultFpuControlWord into the processor (FNCLEX, FLDCW), as the run time does at
// program start.
void LoadDefaultFpuControlWord();

}  // extern "C++"
