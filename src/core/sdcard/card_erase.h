#pragma once

#include "core/sdcard/card_checks.h"

#include "core/shell/user_interface.h"

#include <functional>
#include <string>

namespace zebo {

class TUploadControls;

struct TEraseResult {
    bool Erased = false; // every DATA file now holds only zeros
    int Files = 0;       // files erased in full
    bool Stopped = false;
    std::string Failure; // why nothing or not everything was erased
};

// Overwrites the DATA files of a checked card with zeros in place, keeping their sizes. Only
// blocks that are not zero yet are written, and each written block is read back. STOP ends it
// between blocks. `progressLbl` gets "... finalizing ..." at the end.
TEraseResult EraseCardFiles(const TCardCheck& card, UserInterface& ui,
                            const std::function<void(const std::string&)>& progressLbl = {});

// The question asked before a card is erased, naming its folder and its DATA files.
std::string EraseQuestion(const std::string& folder, size_t files);

// "Erase data on SD card": asks for DATA0.DEK, asks Yes/No, checks the card by content, warns
// (a second Yes/No) when the register holds no verified archive of it, then erases.
TEraseResult EraseSDcardBtnClick(TUploadControls& page, UserInterface& ui,
                                 const std::string& registerPath);

} // namespace zebo
