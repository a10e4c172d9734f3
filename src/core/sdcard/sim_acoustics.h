#pragma once

#include <cstdint>

namespace zebo {

// The sound's way from its source to the simulated logger, in whole numbers only, so that one
// seed gives the same card on every machine (floating point results may differ in the last
// bit between libraries and processors). Levels are in tenths of a dB.

// 10^(tenths / 200) in 1/65536 units: the amplitude ratio of a level difference, for 0..800
// tenths (0..80 dB; beyond, 80 dB).
int64_t AmplitudeRatioQ16(int tenths);
// The level difference of an amplitude ratio given in 1/65536 units, to the nearest tenth;
// ratios below 1 give negative levels. Limited to +-80 dB.
int RatioTenths(int64_t ratioQ16);
// An amplitude in raw units (0 when below 1) of a level in tenths re one raw unit.
int64_t LevelAmplitude(int tenths);
// The level in tenths re one raw unit of an amplitude of `amplitude` raw units (>= 1).
int AmplitudeLevel(int64_t amplitude);

int64_t ISqrt(int64_t x);
// The angle of a slope of `rise` over `run` (> 0) in tenths of a degree, within 0.3 degrees.
int SlopeAngleDeci(int64_t rise, int64_t run);

// Transmission loss over `rangeM` metres at `kHz`: spherical spreading (20 log10 r) and the
// absorption of sea water.
int TransmissionLossTenths(int64_t rangeM, int kHz);

// The level of one raw amplitude unit in tenths of a dB re 1 uPa peak-to-peak at `kHz`: the
// calibration the reader uses to turn amplitudes into pascals, so that simulated levels and
// the pascals shown for them agree.
int RawUnitTenths(int kHz);

// The loss off the axis of a click beam: a Gaussian main lobe that is 3 dB down at
// `halfAngleDeci` (tenths of a degree), and no lower than `floorTenths` (side and rear
// lobes), which falls by another 6 dB towards the rear.
int BeamLossTenths(int angleDeci, int halfAngleDeci, int floorTenths);

// The delay in 5-us ticks of a reflected path behind the direct one, between two points
// `rangeMm` apart horizontally at heights `aMm` and `bMm` above (or depths below) the
// reflecting plane: the image source method, sound at 1500 m/s.
int64_t ReflectionDelayTicks(int64_t rangeMm, int64_t aMm, int64_t bMm);

} // namespace zebo
