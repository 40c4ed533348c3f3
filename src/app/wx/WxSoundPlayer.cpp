#include "app/wx/WxSoundPlayer.h"

#include <wx/log.h>
#include <wx/sound.h>

int PlayWaveFile(const std::string& file) {
    // The toolkit logs a missing or unreadable file as an error, which
    // would show its own box at the next idle time.
    wxLogNull quiet;
    wxSound sound(wxString::FromUTF8(file.c_str()));
    if (!sound.IsOk())
        return 0;
    sound.Play(wxSOUND_ASYNC);
    return 1;
}

void StopWaveFile() {
    wxSound::Stop();
}
