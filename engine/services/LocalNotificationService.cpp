/*
 * Holds channels, pending and displayed notifications and the next id in memory, and mirrors them
 * to one JSON document. The constructor loads that document and settles what is already due; later
 * changes go through Save, which writes everything anew. SendNotification only puts an entry on
 * the pending list. DispatchUi moves due entries to the displayed list through TakeDue, saves, and
 * then emits them. Loading is all or nothing: the reading helpers pass up an error, and the
 * service takes the lists over only when there was none.
 */
#include "engine/services/LocalNotificationService.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Result.h"

namespace engine {
namespace {

using nlohmann::json;

// Far beyond the handful of notifications the game keeps; a larger file is not one it wrote.
constexpr size_t kMaxFileBytes = 1 << 20;
// Each list keeps at most this many notifications; a longer one drops its oldest.
constexpr size_t kMaxListed = 1000;

// Anything finer than a millisecond is cut off: 1.9 ms after the epoch is kept as 1.
int64_t ToUnixMs(Clock::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

Clock::TimePoint FromUnixMs(int64_t ms) {
  return Clock::TimePoint(
      std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::milliseconds(ms)));
}

// These keys are the ones ChannelFromJson requires. Renaming one here alone would make the whole
// file unreadable at the next start.
json ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"can_bypass_dnd", c.can_bypass_dnd},
          {"can_show_badge", c.can_show_badge},
          {"enable_lights", c.enable_lights},
          {"enable_vibration", c.enable_vibration},
          {"lock_screen_visibility", c.lock_screen_visibility},
          {"vibration_pattern", c.vibration_pattern}};
}

// Whether `j` holds a value that reads as a T.
template <typename T>
bool Holds(const json& j) {
  // An empty array passes as a list, since all_of over nothing is true; that is how a channel
  // without a vibration pattern is kept.
  if constexpr (std::is_same_v<T, std::string>)
    return j.is_string();
  else if constexpr (std::is_same_v<T, bool>)
    return j.is_boolean();
  else if constexpr (std::is_same_v<T, std::vector<int64_t>>)
    return j.is_array() && std::all_of(j.begin(), j.end(), [](const json& e) { return Holds<int64_t>(e); });
  else
    return j.is_number() || j.is_boolean();
}

// Reads `j[key]` into `out`; fails naming the key when it is missing or of another kind.
template <typename T>
Status Take(const json& j, const char* key, T& out) {
  // On a value that is not an object, find gives end(), so a file holding just a list is reported
  // as lacking its first key. On either failure `out` keeps the value it had.
  const auto it = j.find(key);
  if (it == j.end()) return Error{std::string("no '") + key + "'"};
  if (!Holds<T>(*it)) return Error{std::string("'") + key + "' is of the wrong kind"};
  out = it->template get<T>();
  return Ok();
}

// The first failure of `statuses`, or success.
Status FirstFailure(std::initializer_list<Status> statuses) {
  // The braced list is built before this function runs, so every read in it has been carried out,
  // in the order written, even after one failed. Only the first error is passed on.
  for (const Status& s : statuses)
    if (!s) return s;
  return Ok();
}

Result<NotificationChannel> ChannelFromJson(const json& j) {
  NotificationChannel c;
  int importance = 0;
  Status read =
      FirstFailure({Take(j, "id", c.id), Take(j, "name", c.name), Take(j, "description", c.description),
                    Take(j, "importance", importance), Take(j, "can_bypass_dnd", c.can_bypass_dnd),
                    Take(j, "can_show_badge", c.can_show_badge), Take(j, "enable_lights", c.enable_lights),
                    Take(j, "enable_vibration", c.enable_vibration),
                    Take(j, "lock_screen_visibility", c.lock_screen_visibility),
                    Take(j, "vibration_pattern", c.vibration_pattern)});
  if (!read) return Error{read.error()};
  // Stored as a number, so it is read into an int and becomes an Importance only after all the
  // keys were read.
  c.importance = static_cast<Importance>(importance);
  return c;
}

json PostedToJson(const PostedNotification& p) {
  return {{"id", p.id},
          {"channel", p.channel_id},
          {"title", p.notification.title},
          {"text", p.notification.text},
          {"fire_time_unix_ms", ToUnixMs(p.notification.fire_time)}};
}

Result<PostedNotification> PostedFromJson(const json& j) {
  PostedNotification p;
  int64_t fire_time = 0;
  Status read = FirstFailure({Take(j, "id", p.id), Take(j, "channel", p.channel_id),
                              Take(j, "title", p.notification.title), Take(j, "text", p.notification.text),
                              Take(j, "fire_time_unix_ms", fire_time)});
  if (!read) return Error{read.error()};
  p.notification.fire_time = FromUnixMs(fire_time);
  return p;
}

// Reads every entry of the list `j[key]` with `read` into `out`.
template <typename T, typename Read>
Status TakeList(const json& j, const char* key, Read read, std::vector<T>& out) {
  const auto list = j.find(key);
  if (list == j.end()) return Error{std::string("no '") + key + "'"};
  if (!list->is_array()) return Error{std::string("'") + key + "' is not a list"};
  if (list->size() > kMaxListed)
    return Error{std::string("'") + key + "' lists more than " + std::to_string(kMaxListed) + " entries"};
  for (const json& entry : *list) {
    Result<T> item = read(entry);
    // One bad entry fails the whole list, and with it the load. The messages nest: a pending entry
    // without a title gives "'pending': no 'title'".
    if (!item) return Error{std::string("'") + key + "': " + item.error()};
    out.push_back(std::move(*item));
  }
  return Ok();
}

// A staging copy filled while parsing, so that a failure halfway leaves the service's own lists
// untouched.
struct Stored {
  std::vector<NotificationChannel> channels;
  std::vector<PostedNotification> pending, displayed;
  int next_id = 1;
};

Result<Stored> StoredFromJson(const std::vector<uint8_t>& bytes) {
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // next line tests.
  const json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) return Error{"not JSON"};
  Stored stored;
  Status read = FirstFailure({TakeList(j, "channels", ChannelFromJson, stored.channels),
                              TakeList(j, "pending", PostedFromJson, stored.pending),
                              TakeList(j, "displayed", PostedFromJson, stored.displayed),
                              Take(j, "next_id", stored.next_id)});
  if (!read) return Error{read.error()};
  return stored;
}

}  // namespace

LocalNotificationService::LocalNotificationService(std::unique_ptr<StoredDocument> document)
    : document_(std::move(document)) {
  // Has to come first, as TakeDue works on the lists this fills. The document is then rewritten
  // only if something moved.
  Load();
  // What came due while the game was not running went to the tray unannounced.
  if (!TakeDue().empty()) Save();
}

void LocalNotificationService::Load() {
  // Asks for one byte more than the limit so that too large a file can be told from one that just
  // fits: 1048576 bytes are accepted, 1048577 are not.
  const Result<std::optional<std::vector<uint8_t>>> bytes = document_->Read(kMaxFileBytes + 1);
  if (bytes && !*bytes) return;  // none kept yet: nothing registered or scheduled
  Result<Stored> stored =
      !bytes ? Result<Stored>(Error{bytes.error()})
      : (*bytes)->size() > kMaxFileBytes
          ? Result<Stored>(Error{"larger than " + std::to_string(kMaxFileBytes) + " bytes"})
          : StoredFromJson(**bytes);
  if (!stored) {
    const std::string why =
        bytes ? "'" + document_->Name() + "' cannot be read (" + stored.error() + ")" : bytes.error();
    Log::Warning("notifications: " + why + "; starting with no channels or notifications");
    return;
  }
  channels_ = std::move(stored->channels);
  pending_ = std::move(stored->pending);
  displayed_ = std::move(stored->displayed);
  // Ids start at 1 because SendNotification returns 0 for a refusal. A stored 0 or negative value
  // is raised to 1, while 57 stays 57.
  next_id_ = std::max(stored->next_id, 1);
}

void LocalNotificationService::Save() const {
  json j = {{"next_id", next_id_},
            {"channels", json::array()},
            {"pending", json::array()},
            {"displayed", json::array()}};
  for (const auto& c : channels_) j["channels"].push_back(ChannelToJson(c));
  for (const auto& p : pending_) j["pending"].push_back(PostedToJson(p));
  for (const auto& p : displayed_) j["displayed"].push_back(PostedToJson(p));
  const std::string text = j.dump(1) + "\n";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const Status replaced = document_->Replace(bytes);
  if (!replaced && !write_failing_)
    Log::Warning("notifications: cannot write '" + document_->Name() + "': " + replaced.error() +
                 "; changes live in memory only until a write succeeds");
  // Follows the latest write, so only the first failure in a row is logged: fail, fail, success,
  // fail gives two warnings.
  write_failing_ = !replaced;
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  // Replacing in place keeps the channel's position, so the list stays in order of first
  // registration.
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Save();
}

int LocalNotificationService::SendNotification(const Notification& notification,
                                               std::string_view channel_id) {
  if (std::none_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel_id; })) {
    Log::Warning("notifications: no channel '" + std::string(channel_id) + "'; notification \"" +
                 notification.title + "\" dropped");
    return 0;
  }
  const int id = next_id_++;
  // A full list gives up the entry sent first, whatever its fire time: with 1000 pending, the new
  // one again makes 1000.
  if (pending_.size() >= kMaxListed) pending_.erase(pending_.begin());
  // A fire time already past is accepted too; the entry then fires at the next DispatchUi.
  pending_.push_back({id, std::string(channel_id), notification});
  Save();
  return id;
}

void LocalNotificationService::CancelAllNotifications() {
  pending_.clear();
  displayed_.clear();
  // Written at once, or the cancelled notifications would be back at the next start.
  Save();
}

void LocalNotificationService::CancelAllScheduledNotifications() {
  pending_.clear();
  Save();
}

void LocalNotificationService::CancelAllDisplayedNotifications() {
  displayed_.clear();
  Save();
}

std::vector<PostedNotification> LocalNotificationService::TakeDue() {
  std::vector<PostedNotification> due;
  // Read once, so that all entries are judged against the same moment. A fire time equal to it
  // counts as due.
  const auto now = Clock::Now();
  // The predicate copies each entry it removes, so one pass both collects and erases. The result
  // follows the order of sending, not the fire times.
  std::erase_if(pending_, [&](const PostedNotification& p) {
    if (p.notification.fire_time > now) return false;
    due.push_back(p);
    return true;
  });
  displayed_.insert(displayed_.end(), due.begin(), due.end());
  // Trims from the front, where the entries displayed longest are: of 1003, the first three go.
  if (displayed_.size() > kMaxListed)
    displayed_.erase(displayed_.begin(), displayed_.end() - static_cast<std::ptrdiff_t>(kMaxListed));
  return due;
}

void LocalNotificationService::DispatchUi() {
  if (pending_.empty()) return;
  const auto due = TakeDue();
  if (due.empty()) return;
  // Written before any handler runs, so a handler that schedules or cancels starts from settled
  // lists. The loop below goes over its own copy and is not disturbed by such changes.
  Save();
  for (const auto& p : due) notification_received_.Emit(p);
}

}  // namespace engine
