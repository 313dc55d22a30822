#pragma once

namespace Cretavale::Cosmetics
{

// The museum's income rate, which a new cosmetic changes. The museum's income manager registers under this
// interface (ServiceLocator::GameServices); until it does there is no museum rate to recompute, and each
// dinosaur's income (DinossaurConfig::GetCurrentIncome) already counts the bonus.
class IMuseumIncome
{
public:
    virtual ~IMuseumIncome() = default;
    // Recomputes the museum's income per minute from the dinosaurs placed in it.
    virtual void RecalculateIncome() = 0;
};

} // namespace Cretavale::Cosmetics
