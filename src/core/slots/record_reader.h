#pragma once

#include <cstdint>

namespace zebo {

struct TSlotState;
class UserInterface;

// The record reader: every consumer of click data reads an open slot through it. A seek
// positions the slot at a minute through its minute index; ReadNext then delivers one record
// at a time, decoded straight from the slot's block buffer into the slot's current record
// (NrTime, NRtypeN, NrClk, NrClstr) and the values of the current minute. The filter set is
// applied inside the reader, so consumers see only accepted clicks. Nothing is allocated per
// record.
//
// The buffer always holds whole records: a record cut by the end of a block is carried to the
// front of the buffer and completed by the next read, and a partial record at the end of the
// file is never decoded.

// Positions `slot` so that its current record is the first delivered record at or after
// (minute, tick): the minute record of `minute` for tick 0. A minute before the first gives
// the first minute; a minute after the last leaves the slot out of play. An unmapped slot is
// mapped first when the minute is past its first.
void SeekSlot(TSlotState& s, UserInterface& ui, int slot, int64_t minute, int32_t tick);
// SeekSlot for slots 1, 2 and 3 in turn (closed slots are left alone).
void SeekAllSlots(TSlotState& s, UserInterface& ui, int64_t minute, int32_t tick);

// Delivers the next record: an accepted click (NRtypeN 0..127), a minute record (254) or the
// end (255, with InPlay false). A minute record beyond the process range ends play without
// being decoded (NRtypeN 254, InPlay false). Does nothing when the slot is not in play.
void ReadNext(TSlotState& s, UserInterface& ui, int slot);

// Decodes the record at BufPosn, advances past it, and says whether it is to be delivered
// (false for deleted records, records of classes 252 and 253, and clicks that fail the
// filters). For tools that walk every record.
bool DecodeRecord(TSlotState& s, UserInterface& ui, int slot);

// Decodes the minute record at BufPosn into the minute values without advancing.
void DecodeMinuteRecord(TSlotState& s, int slot);

// Reads the next block after the records already in the buffer, carrying an unfinished record
// to the front; the slot leaves play when no whole record is left. With the write-back flag
// set, slot 2's buffer is written back first.
void RefillBuffer(TSlotState& s, UserInterface& ui, int slot);

// Writes the slot's buffer back to its place in the file (the train edits change records in
// the buffer). While the write-back flag is set, only the bytes changed since the buffer was
// read are written. False, with the failure in ErrorsMemo and a message, when a write fails.
bool WriteBackBuffer(TSlotState& s, UserInterface& ui, int slot);

// Peak amplitude in Pa of an amplitude byte at a click's kHz. Below 20 kHz the amplitude
// cannot be converted and 5.0 is given.
float MaxPascalsOf(int maxPk, int kHz);

} // namespace zebo
