// The SCP vocabulary of the Vesk processor: every word, device address and parameter table (generated into
// SCPVocabularyData.h), with the few rules that go with them.
#pragma once

#include <cstddef>
#include <string>

#include "SCPVocabularyData.h"

namespace scp {

// The six forms in which parameter values travel, in the order received values are tried.
enum class ValueKind { Int, Hex, EffectOrder, LibIndex, Color, String, Count };
const SCPAddressTable& valueTable(ValueKind kind);

// The devstatus field named by the token; StatusField::Count when it names none.
StatusField statusFieldOf(const std::string& token);

// Effect-order letter code: 1..5 are F, E, C, I, V. Sending writes '-' for any other value; receiving
// reads 0 for any other letter, and a text of other than five letters is not an effect order.
char effectOrderLetter(int value);
int effectOrderValue(char letter);
std::string encodeEffectOrder(const int (&values)[kEffectOrderSlots]);
bool decodeEffectOrder(const std::string& text, int (&values)[kEffectOrderSlots]);

// Synchronisation file of library index 0..19 ("scene_1".."scene_20"); null outside.
const char* sceneFileName(int index);
const char* snapshotFileName(int index);
// The library index whose file the name is, or -1 ("scene_01", "scene_21" and "scene_current" give -1).
int sceneFileIndex(const std::string& name);
int snapshotFileIndex(const std::string& name);

} // namespace scp
