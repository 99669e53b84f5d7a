// A fake memory holding the cells the speaker EQ widgets use, under their real addresses and names:
// frequency, gain and Q as their display texts, the type as a value; for counting registrations.
#pragma once

#include <string>

class FakeMemAPI;

namespace SpeakerEqMemory {

void define(FakeMemAPI& memory);
// Band y of output x with the texts the memory would show.
void setBand(FakeMemAPI& memory, int x, int y, int type, const std::string& freq, const std::string& gain,
             const std::string& q);

} // namespace SpeakerEqMemory
