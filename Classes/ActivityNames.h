#pragma once
// The Java classes the library talks to, in JNI's slash form. The host activity is ours;
// the relay activity's name is fixed by the publisher's app.
//
// Renaming the host activity means changing both the class path and the prefix of the
// exported native names below (package dots become underscores).

#define BEEFBOWL_HOST_ACTIVITY_CLASS "jp/co/beefbowl/days/AppActivity"
// Exported name of a native method of the host activity class.
#define BEEFBOWL_HOST_ACTIVITY_NATIVE(method) Java_jp_co_beefbowl_days_AppActivity_##method

#define BEEFBOWL_RELAY_ACTIVITY_CLASS "jp/co/tamio/pelkor/VantoMainActivity"

namespace activity_names {
inline constexpr const char* kHostActivity = BEEFBOWL_HOST_ACTIVITY_CLASS;
inline constexpr const char* kRelayActivity = BEEFBOWL_RELAY_ACTIVITY_CLASS;
// The host's analytics page-view method; the other method names are fixed by the relay
// protocol and the host's contract.
inline constexpr const char* kSendViewMethod = "sendView";
}  // namespace activity_names
