/*
 * Delegates to each manager's own registration function, so their registration details stay with
 * them.
 */
#include "src/services/RegisterOutside.h"

#include "src/services/AdsManager.h"
#include "src/services/NotificationManager.h"

namespace sparkroll {

void RegisterOutsideServices(engine::Registry& registry) {
  RegisterAdsManager(registry);
  RegisterNotificationManager(registry);
}

}  // namespace sparkroll
