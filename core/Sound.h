#pragma once

// Event sounds: 1 start, 2 button click, 3 menu command, 4 page switch,
// 5 message, 6 exit. The settings are loaded with the main window and edited
// by the system parameters window.

#include <QString>

#include <array>

// Elements 1 to 6 belong to the sound events; element 0 is unused.
extern std::array<bool, 7> SoundFlag;
extern std::array<int, 7> SoundType;

// The wave file that event would play now: empty when the sound is off, the
// event is out of range or the file does not exist.
QString ActionSoundFile(int event);
// Plays the event's wave file when its sound is on and the file exists.
// Never reports anything; a machine without a sound device stays silent.
void PlayActionSound(int event);

// The wave file of sound number n ("sound<n>.wav" in SoundDir).
QString SoundFileOf(int number);
// Plays a wave file whatever the sound switches say, as a trial of it; silent
// when the file is missing or the machine has no sound device.
void PlaySoundFile(const QString &path);
