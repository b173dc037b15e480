#pragma once
// "Add Digital Point" / "Edit Digital Point": input or output, the digital module (or, on a
// unit with modules, its point type), the input or output feature, the feature's timing rows
// (pulse train: period, percent, initial delay, number of pulses and invert; TPO: the period;
// otherwise none) and the output watchdog. OK stores the point: a new one is added to the
// data set (the caller places it in its unit); an edited one is placed in its unit here, its
// old slot released first.
//
// A point that events, PID loops or other items use keeps its feature: the features list is
// locked and the module list offers only modules with that feature.
//
// Opening an edited point and pressing OK changes nothing: the features list always offers the
// point's own feature (the entry for none, also where the module's features would leave it
// out), and the default state, which the editor shows at most, is kept as stored (a new point
// has none). A point that stands on a unit whose type takes no digital points (a new one is
// refused there) is still edited, as on the types whose points carry features.

#include "dialogs/units/TlvPointEditor.h"
#include "framework/objects/TlvTypeMask.h"

class TlvDigitalFeatureDefinition;
class TlvDigitalModuleDefinition;
class TlvDigitalPoint;

class TlvDlgEditDigitalPoint : public TlvPointEditor {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kUnsupportedUnit = "Digital points are not supported on this I/O unit type.";
    enum : int {
        kName = 2951, kDescription = 2952, kAutoAdd = 2953, kDirection = 2954, kModuleLabel = 2955, kModules = 2956,
        kFeatureLabel = 2957, kFeatures = 2958, kTriggerLabel = 2960, kTriggerEnabled = 2961,
        kTriggerDisabled = 2962, kPolarityLabel = 2963, kPolarityNormal = 2964, kPolarityInverted = 2965,
        kDefaultLabel = 2967, kDefaultYes = 2968, kDefaultNo = 2969, kDefaultList = 2970, kWatchdogLabel = 2971,
        kWatchdogYes = 2972, kWatchdogNo = 2973, kWatchdogList = 2974, kEnable = 2975, kSecurity = 2976,
        kWatchdogGroup = 2978, kMainGroup = 2979, kPeriodLabel = 2980, kPercentLabel = 2981, kPeriodSeconds = 2982,
        kDelayLabel = 2983, kDelaySeconds = 2984, kPulsesLabel = 2985, kPeriod = 2986, kPercent = 2987,
        kDelay = 2988, kPulses = 2989, kInvert = 2990, kDirectionLabel = 2991, kModuleCaption = 2992,
        kTypeCaption = 2993, kPointTypeCaption = 2994,
    };

    TlvDlgEditDigitalPoint(DialogServices& app, const TlvPointDialogArgs& args);
    ~TlvDlgEditDigitalPoint() override;

    bool IsTpo() const { return m_tpo; }
    bool IsPulseTrain() const { return m_pulseTrain; }
    const TlvTypeMask& LockedFeatures() const { return m_lockedFeatures; }
    const TlvDigitalFeatureDefinition* Feature() const { return m_feature; }

    void accept() override;

private:
    void BuildControls();
    void Initialise();
    void FillModuleList(int direction, const TlvDefinition* preselect);
    void FillFeatureList(const TlvDefinition* preselect);
    void FillValueList(int controlId, std::initializer_list<std::pair<const char*, int>> items, int value);
    void UpdateDefaultStateControls();
    void UpdateWatchdogControls();
    void ShowFeatureControls();
    void LayoutFeatureRows();
    void FollowSelectedFeature();
    void OnSelChangeType(int item);
    void OnSelChangeModule();
    // The values of the dialog into the point; false (with its message where there is one)
    // when they do not make a point.
    bool CollectPoint(TlvDigitalPoint& point, bool withMessages);
    bool StorePoint(TlvDigitalPoint& point);
    bool Checked(int controlId) const;
    int SelectedValue(int controlId) const;

    TlvTypeMask m_lockedFeatures;
    TlvDigitalModuleDefinition* m_module = nullptr;
    TlvDigitalFeatureDefinition* m_feature = nullptr;
    // Editing: the feature bits the point had when opened and their definition (null for none
    // or for bits no definition has).
    std::uint32_t m_ownFeatureBits = 0;
    TlvDigitalFeatureDefinition* m_ownFeature = nullptr;
    bool m_tpo = false;
    bool m_pulseTrain = false;
    int m_security = 0;
    float m_period = 0.0f;
    float m_percent = 50.0f;
    float m_delay = 0.0f;
    int m_pulses = 0;
    int m_invert = 0;
};
