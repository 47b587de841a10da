// The tutorial: pages shown over a scene the first time the player reaches it. Sections: 0 the home page,
// 1 the first level, 2 other levels that carry a tutorial. Whether a section was shown is saved at once
// under "TutorSection_0" for the home page and "TutorSection_<section>_<level number>" for the others, so
// each shows once per installation (and, in levels, once per level). Paging wraps both ways; only the close
// buttons end it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class GameObject;

class OnBoardingController : public Component {
public:
    Ref<GameObject> tutorContainer;
    std::vector<Ref<GameObject>> homePageTutors;
    std::vector<Ref<GameObject>> level1Tutors;
    std::vector<Ref<GameObject>> levelTutors;
    int section = -1;  // the section this scene shows; -1: none

    /// The saved key of a section, for the current level.
    static std::string TutorKey(int tutorSection);

    void ShowIfFirstTime(int tutorSection);
    void ShowTutor(int tutorSection);
    /// The pages of a section; none (and the current section set to 0) for an unknown one.
    const std::vector<Ref<GameObject>>* GetTutorSection(int tutorSection);
    void CloseAllInArray(const std::vector<Ref<GameObject>>& gobjArray);
    void Next();
    void Prev();
    void CloseCurrent();
    void CloseAll();

    int currentSection() const { return currentTutorSection; }
    int currentPage() const { return CurrentTutor; }

protected:
    void Start() override;

private:
    void Page(int step);

    int currentTutorSection = 0;
    int CurrentTutor = 0;
};

}  // namespace lumeko
