#include "prompts/survey/SurveyStart.h"

#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "prompts/survey/SurveyService.h"
#include "services/platforms/OnlinePlatforms.h"

#include <stdexcept>

namespace Cretavale
{

// Gives the survey service the run's network state and the key-value store, and registers it last,
// so code that fetches SurveyService gets one that has already been initialised.
engine::Task<void> StartSurvey()
{
    auto persistentData = ServiceLocator::GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    // Thrown before the service is built, so without a store nothing gets registered.
    if (!persistentData)
        throw std::logic_error("the survey needs the key-value store, and none is registered");
    // The run's network state, the one the connectivity monitor reads.
    auto survey = std::make_shared<SurveyService>(QuillGames::RunPlatforms().reachability);
    survey->InitLasSurveyVersion(std::move(persistentData));
    ServiceLocator::GameServices::RegisterService<SurveyService>(survey);
    co_return;
}

} // namespace Cretavale
