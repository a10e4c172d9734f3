#pragma once

#include "core/encounters/encounter_controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;
struct TZazadaSums;

// What a run of the classifier is told: the Trains page's controls.
struct TClassifierOptions {
    std::string Classifier;            // "ZAZADA" or "Vov1"; empty: ZAZADA
    bool EncShowScoring = false;       // collect the scoring list (ZAZADA)
    bool ShowClassifierGraphs = false; // draw each encounter's kHz histograms
    bool Impose8cycLimit = false;      // move each classified file to its " 8cyc.ZB3" name
    // Draws one encounter's histograms over the display and pauses; none: nothing is drawn.
    std::function<void(const std::string& shortName, const TZazadaSums&)> ShowGraph;
};

// What became of one file of a run.
struct TClassifiedFile {
    std::string Path;        // the ZB3 file as given
    bool Classified = false; // classified and written (or moved to its 8cyc name)
    bool Failed = false;     // not classified: missing, unreadable, refused or not written
    int Encounters = 0;
    int RawDPM = 0;
    int AcceptedDPM = 0;
    std::string Problem; // why it was not classified
};

struct TClassifierRun {
    std::vector<TClassifiedFile> Files;
    bool Stopped = false; // the stop flag ended the run before every file was done
    bool Aborted = false; // the run ended early for a reason other than the stop flag
};

// The button: asks for a folder or files, then runs the batch. Nothing when no file is chosen.
TClassifierRun RunEncounterClassifierBtnClick(TEncounterSession& s, UserInterface& ui,
                                              const TClassifierOptions& o);

// The batch over ZB3 files (the ZB1 file of each beside it): each file is classified in a copy
// beside it that replaces it only when every record and the header are written, so that a stop,
// an I/O error or a kill leaves the old file or the new one, whole. The Results list gets a
// header line and a line for each file.
TClassifierRun RunEncounterClassifier(TEncounterSession& s, UserInterface& ui,
                                      const TClassifierOptions& o,
                                      const std::vector<std::string>& zb3Paths);

// The end of the train detector's batch: the classifier over the batch's new ZB3 files. Not
// run when the batch was stopped or made no ZB3 file; a stop within it leaves the stop flag
// set for the batch to report.
TClassifierRun RunClassifierAfterDetectorBatch(TEncounterSession& s, UserInterface& ui,
                                               const TClassifierOptions& o,
                                               const std::vector<std::string>& zb3Paths);

// The name of the copy a file is classified in: hidden, beside it, of the same type.
std::string ClassifierWorkingCopyName(const std::string& zb3Path);
// The name a classified file is moved to under the 8-cycle limit: " 8cyc.ZB3" in place of the
// extension.
std::string EightCycleName(const std::string& zb3Path);

// The Results line of a classified file: name, encounters, raw DPM, accepted DPM and the share
// accepted in per cent; with no raw DPM the name and three zeros, each after a tab, and a tab.
std::string ClassifierResultsLine(const std::string& shortName, int encounters, int rawDPM,
                                  int acceptedDPM);

// The classifier's header bytes 440..459: the codes it can assign, then its name.
std::array<uint8_t, 20> ClassifierHeaderBytes(const std::string& classifier);

} // namespace zebo
