#pragma once
// The run time's process-wide pseudo-random generator: one 32-bit linear
// congruential generator, state := state * 134775813 + 1 (mod 2^32), stepped
// before every draw. It is shared by every user in the process and not locked:
// only one thread may draw or reseed at a time.

#include <cstdint>

// The generator's state. Setting it makes the following draws repeatable.
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// Seeds the generator from the clock.
void Randomize();

// A real in [0, 1): the new state divided by 2^32.
double Random();

// An integer in [0, n): the high 32 bits of the new state times n (the state
// taken as unsigned). For n <= 0 the state still steps and the result is 0.
std::int32_t Random(std::int32_t n);
