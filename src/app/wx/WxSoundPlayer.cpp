#include "app/wx/WxSoundPlayer.h"

#include <wx/log.h>
#include <wx/sound.h>

namespace {

// The toolkit chooses its sound backend on the first play. Without a
// sound device it takes one that plays nothing and still answers that it
// played; that one alone has no priority over the others.
class CWxSoundService : public wxSound {
public:
    static bool HasDevice() {
        EnsureBackend();
        return ms_backend && ms_backend->GetPriority() > 0;
    }
};

}  // namespace

int HasWaveDevice() {
    return CWxSoundService::HasDevice() ? 1 : 0;
}

int PlayWaveFile(const std::string& file) {
    // The toolkit logs a missing or unreadable file as an error, which
    // would show its own box at the next idle time.
    wxLogNull quiet;
    wxSound sound(wxString::FromUTF8(file.c_str()));
    if (!sound.IsOk() || !HasWaveDevice())
        return 0;
    return sound.Play(wxSOUND_ASYNC) ? 1 : 0;
}

void StopWaveFile() {
    wxSound::Stop();
}
