/*
 * Holds channels and notifications in memory and mirrors them to one JSON file. The constructor
 * loads the file and settles what is overdue; after that each change goes to the vectors first and
 * then through Save, which writes the whole state again. TakeDue is the one step from pending to
 * displayed, shared by the constructor, which stays silent, and DispatchUi, which announces the
 * result.
 */
#include "engine/services/LocalNotificationService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Drops what is finer than a millisecond: a time 1.2345 s after the epoch is stored as 1234, so a
// reloaded fire time can differ slightly from the one that was sent.
int64_t ToUnixMs(Clock::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

Clock::TimePoint FromUnixMs(int64_t ms) {
  return Clock::TimePoint(
      std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::milliseconds(ms)));
}

// The keys must match those ChannelFromJson reads. Importance is stored as its number (kHigh as
// 4), so renumbering the enum would change the meaning of files already saved.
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

// Throws on a missing key or a value of the wrong kind.
NotificationChannel ChannelFromJson(const json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = static_cast<Importance>(j.at("importance").get<int>());
  c.can_bypass_dnd = j.at("can_bypass_dnd").get<bool>();
  c.can_show_badge = j.at("can_show_badge").get<bool>();
  c.enable_lights = j.at("enable_lights").get<bool>();
  c.enable_vibration = j.at("enable_vibration").get<bool>();
  c.lock_screen_visibility = j.at("lock_screen_visibility").get<int>();
  c.vibration_pattern = j.at("vibration_pattern").get<std::vector<int64_t>>();
  return c;
}

json PostedToJson(const PostedNotification& p) {
  return {{"id", p.id},
          {"channel", p.channel_id},
          {"title", p.notification.title},
          {"text", p.notification.text},
          {"fire_time_unix_ms", ToUnixMs(p.notification.fire_time)}};
}

PostedNotification PostedFromJson(const json& j) {
  PostedNotification p;
  p.id = j.at("id").get<int>();
  p.channel_id = j.at("channel").get<std::string>();
  p.notification.title = j.at("title").get<std::string>();
  p.notification.text = j.at("text").get<std::string>();
  p.notification.fire_time = FromUnixMs(j.at("fire_time_unix_ms").get<int64_t>());
  return p;
}

// The list under `key`; throws when it is missing or not a list.
const json& ListAt(const json& j, const char* key) {
  // Iterating a JSON null yields nothing and iterating an object yields its values, so without the
  // check below a damaged file could load as if it were fine.
  const json& list = j.at(key);
  if (!list.is_array()) throw std::runtime_error(std::string("'") + key + "' is not a list");
  return list;
}

}  // namespace

LocalNotificationService::LocalNotificationService(const std::string& data_dir)
    : path_((std::filesystem::path(data_dir) / kFileName).string()) {
  Load();
  // What came due while the game was not running went to the tray unannounced.
  if (!TakeDue().empty()) Save();
}

void LocalNotificationService::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: nothing registered or scheduled
  std::stringstream text;
  text << in.rdbuf();
  try {
    const json j = json::parse(text.str());
    // Everything is read into locals and moved to the members only after the last key has parsed,
    // so an exception halfway leaves the service empty instead of partly filled.
    std::vector<NotificationChannel> channels;
    std::vector<PostedNotification> pending, displayed;
    for (const auto& c : ListAt(j, "channels")) channels.push_back(ChannelFromJson(c));
    for (const auto& p : ListAt(j, "pending")) pending.push_back(PostedFromJson(p));
    for (const auto& p : ListAt(j, "displayed")) displayed.push_back(PostedFromJson(p));
    const int next_id = j.at("next_id").get<int>();
    channels_ = std::move(channels);
    pending_ = std::move(pending);
    displayed_ = std::move(displayed);
    // Ids start at 1 because SendNotification returns 0 for a refusal: a stored 0 or -3 becomes 1,
    // a stored 7 stays 7.
    next_id_ = std::max(next_id, 1);
  } catch (const std::exception& e) {
    Log::Warning("notifications: '" + path_ + "' cannot be read (" + e.what() +
                 "); starting with no channels or notifications");
  }
}

void LocalNotificationService::Save() const {
  // The explicit arrays make an empty list come out as [], which ListAt accepts on the next load.
  json j = {{"next_id", next_id_},
            {"channels", json::array()},
            {"pending", json::array()},
            {"displayed", json::array()}};
  for (const auto& c : channels_) j["channels"].push_back(ChannelToJson(c));
  for (const auto& p : pending_) j["pending"].push_back(PostedToJson(p));
  for (const auto& p : displayed_) j["displayed"].push_back(PostedToJson(p));
  // Written beside the file and renamed over it, so a crash never leaves half a file.
  const std::string temp = path_ + ".tmp";
  {
    // The inner block closes the stream before the rename, which some platforms refuse for an open
    // file. The flush brings buffered write errors out before the stream is tested.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump(1) << "\n";
    out.flush();
    if (!out) {
      Log::Warning("notifications: cannot write '" + temp + "'; the change lives in memory only");
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path_, ec);
  if (ec) Log::Warning("notifications: cannot replace '" + path_ + "': " + ec.message());
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  // An existing channel is overwritten in place, which keeps the order of first registration.
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Save();
}

int LocalNotificationService::SendNotification(const Notification& notification,
                                               std::string_view channel_id) {
  // A refusal uses up no id and writes nothing. A fire time already past is accepted and comes due
  // at the next DispatchUi.
  if (std::none_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel_id; })) {
    Log::Warning("notifications: no channel '" + std::string(channel_id) + "'; notification \"" +
                 notification.title + "\" dropped");
    return 0;
  }
  const int id = next_id_++;
  pending_.push_back({id, std::string(channel_id), notification});
  Save();
  return id;
}

void LocalNotificationService::CancelAllNotifications() {
  pending_.clear();
  displayed_.clear();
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

// Compares every entry with a single reading of the clock, and a time equal to now counts as due:
// at 10:00, entries for 9:59 and 10:00 move and one for 10:01 stays. It does not save, so the
// caller must when the result is not empty.
std::vector<PostedNotification> LocalNotificationService::TakeDue() {
  std::vector<PostedNotification> due;
  const auto now = Clock::Now();
  std::erase_if(pending_, [&](const PostedNotification& p) {
    if (p.notification.fire_time > now) return false;
    due.push_back(p);
    return true;
  });
  displayed_.insert(displayed_.end(), due.begin(), due.end());
  return due;
}

void LocalNotificationService::DispatchUi() {
  if (pending_.empty()) return;
  const auto due = TakeDue();
  if (due.empty()) return;
  // Saved before announcing, so the file already shows these as displayed if a handler fails. The
  // loop runs over its own copy, which lets handlers send or cancel notifications.
  Save();
  for (const auto& p : due) notification_received_.Emit(p);
}

}  // namespace engine
