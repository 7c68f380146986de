/*
 * Sets up the game's start-up assets. It compiles and links four shader programs into a freshly
 * created program cache under fixed keys, and it reloads the two resident sprite sheets into a
 * freshly created sprite-frame cache. It also registers every frame animation with
 * dzAnimationRegistry from the tables below. Animations are only described here: the registry
 * builds each one from the sprite-frame cache on first request, so loadSpriteSheets must have run
 * before an animation is requested, though not before it is registered. Player animations are
 * registered before the table rows, and since a name's first registration wins, a row reusing a
 * player name would be ignored.
 */
#include "game/app/registry/dzAssetRegistration.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/registry/dzAnimationRegistry.h"

#include <string>

namespace {

// One shader program: the key it is cached under and the vertex and fragment source files handed
// to initWithFilenames.
struct ProgramRow {
    const char* key;
    const char* vertexFile;
    const char* fragmentFile;
};

// A row that compiles and links ends up in the program cache under its key; a row that fails is
// logged and skipped, so that key has no program from this call.
constexpr ProgramRow kPrograms[] = {
    { "dzThresholdShaderProgram", "shaders/Threshold.vsh", "shaders/Threshold.fsh" },
    { "dzMask", "shaders/Mask.vsh", "shaders/Mask.fsh" },
    { "dzWaterShaderHighDetail", "shaders/WaterShaderHighDetail.vsh", "shaders/WaterShaderHighDetail.fsh" },
    { "dzWaterShaderLowDetail", "shaders/WaterShaderLowDetail.vsh", "shaders/WaterShaderLowDetail.fsh" },
};

// The sheets whose frames getAnimation can find by name once loadSpriteSheets has run.
constexpr const char* kResidentSheets[] = {
    "spritesheets/ingame/TVL_ingame.plist",
    "spritesheets/menu/TVL_menu.plist",
};

// One animation built from a numbered frame pattern; the fields go unchanged to
// dzAnimationRegistry::addAnimation.
struct PatternRow {
    const char* name;
    // printf pattern with exactly one integer conversion: "%02d" turns 3 into "03", "%03d" into
    // "003" and "%04d" into "0003".
    const char* pattern;
    // First and last frame numbers, both inclusive: the green flag's 2 to 4 gives
    // TVL_Flag_Green_Day02.png to TVL_Flag_Green_Day04.png, three frames, and a row with 1 and 1
    // gives a single frame.
    int first;
    int last;
    // Seconds per frame: 1.0f / 15 is about 0.067 s, so the ten frames of TVL_rocket_explosion
    // play in about 0.67 s per loop.
    float delay;
    // Passed to the built animation's setLoops; most rows use 1, the card and puppet rows up to 6.
    int loops;
    // Adds dzAnimationRegistry::kEmptyFrameName after the last numbered frame, so the animation
    // ends on that frame.
    bool appendEmptyFrame;
};

// Arena props, traps and their projectiles, pickups, effects and menu widgets.
constexpr PatternRow kEnvironmentAnimations[] = {
    { "TVL_background_one_yellow_flag_ani", "TVL_Flag_Yellow_Day%02d.png", 1, 4, 1.0f / 6, 1, false },
    { "TVL_background_one_green_flag_ani", "TVL_Flag_Green_Day%02d.png", 2, 4, 1.0f / 6, 1, false },
    { "TVL_background_one_airplane", "TVL_background_airplane_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_background_three_elephant", "TVL_background_elephant_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_background_three_pillar_climber", "TVL_background_pillar_climber_%02d.png", 1, 59, 0.1f, 1,
        false },
    { "TVL_background_three_rollercoaster", "TVL_arena3_rollercoaster_%02d.png", 1, 32, 0.1f, 1, false },
    { "TVL_goo_splash", "TVL_GooSplat%02d.png", 1, 7, 0.1f, 1, false },
    { "TVL_goo_body_spit", "TVL_goo_body_spit_shoot_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_goo_drup", "TVL_Goo%02d.png", 1, 8, 0.2f, 1, false },
    { "TVL_shredder_launch", "TVL_shredder_body_shoot_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_shredder_scooter", "TVL_shredder_dust_%02d.png", 1, 5, 1.0f / 30, 1, false },
    { "TVL_gattler_muzzle_flash", "TVL_gattler_flare_%02d.png", 1, 3, 1.0f / 60, 1, true },
    { "TVL_gattler_platform_hit", "TVL_gattler_ricochet_%02d.png", 1, 5, 1.0f / 60, 1, true },
    { "TVL_gattler_bulletspin", "TVL_gattler_body_bulletspin_%02d.png", 1, 2, 0.1f, 1, false },
    { "TVL_lightning_charge", "TVL_lightning_body_charge_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_lightning_active", "TVL_lightning_body_active_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_sweeper_body_charge", "TVL_sweeper_body_charge_%02d.png", 1, 20, 0.1f, 1, false },
    { "TVL_sweeper_start", "TVL_sweeper_beam_charge_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_sweeper_loop", "TVL_sweeper_beam_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_sweeper_ripple", "TVL_sweeper_beam_ripple_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_sweeper_distort_explosion", "TVL_sweeper_distort_explosion_%02d.png", 1, 3, 0.1f, 1, true },
    { "TVL_beehive_swarm", "TVL_beehive_bees_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_rocket_body_recoil", "TVL_rocket_body_recoil_%02d.png", 1, 6, 0.05f, 1, false },
    { "TVL_rocket_heatseeking_body_recoil", "TVL_rocket_body_heatseeking_recoil_%02d.png", 1, 4, 0.05f, 1,
        false },
    { "TVL_rocket_heatseeking_flash", "TVL_rocket_heatseeking_%02d.png", 1, 7, 1.0f / 15, 1, false },
    { "TVL_rocket_tripod_recoil", "TVL_tripod_rocket_recoil_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_rocket_scorch_smoke", "TVL_rocket_scorchsmoke_%02d.png", 1, 9, 0.1f, 1, false },
    { "TVL_rocket_explosion", "TVL_rocket_explosion_%02d.png", 1, 10, 1.0f / 15, 1, false },
    { "TVL_loopblocker_fire_start", "TVL_loopblocker_flame_%02d.png", 1, 2, 1.0f / 15, 1, false },
    { "TVL_loopblocker_fire", "TVL_loopblocker_flame_%02d.png", 3, 4, 1.0f / 15, 1, false },
    { "TVL_loopblocker_moving_stopper_warning", "TVL_loopblockermoving_stopper_%02d.png", 1, 2, 0.1f, 1,
        false },
    { "TVL_loopblocker_moving_warning", "TVL_loopblockermoving_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_icicle_damp", "TVL_icicle_damp_%02d.png", 1, 16, 0.05f, 1, false },
    { "TVL_icicle_freeze", "TVL_icicle_freeze_effect_%02d.png", 1, 9, 0.05f, 1, false },
    { "TVL_icicle_freeze_side", "TVL_icicle_freeze_side_%02d.png", 1, 9, 0.05f, 1, false },
    { "TVL_nail_shine", "TVL_nailgun_nail_%03d.png", 1, 9, 0.1f, 1, false },
    { "TVL_dragon_laugh", "TVL_sandwurm_projectile_head_laugh_%02d.png", 1, 2, 0.1f, 1, false },
    { "TVL_nailgun_recoil", "TVL_nailgun_body_recoil_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_icicle_melt_down", "TVL_icicle_melt_down_%02d.png", 1, 4, 0.25f, 1, false },
    { "TVL_icicle_melt_up", "TVL_icicle_melt_up_%02d.png", 1, 4, 0.25f, 1, false },
    { "TVL_barrelmanipulator_dissolvecloud", "TVL_barrelmanipulator_dissolvecloud_%02d.png", 1, 8, 1.0f / 15,
        1, true },
    { "TVL_boulder_dust", "TVL_boulder_dust_%02d.png", 1, 5, 0.05f, 1, true },
    { "TVL_boulder_orange_shoot", "TVL_boulder_orange_body_shoot_%02d.png", 1, 5, 0.1f, 1, false },
    { "TVL_boulder_red_shoot", "TVL_boulder_red_body_shoot_%02d.png", 1, 5, 0.1f, 1, false },
    { "TVL_waterCannon_body_charge", "TVL_water_cannon_body_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_bird_fly", "TVL_birds_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_water_splash", "TVL_water_splash_%02d.png", 1, 13, 0.05f, 1, true },
    { "TVL_underwater_splash", "TVL_water_bubbles_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_birdcage_idle", "TVL_birdcage_animation_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_birdcage_open", "TVL_birdcage_animation_shoot_%02d.png", 1, 9, 0.1f, 1, false },
    { "TVL_barrel_explode", "TVL_barrel_explode_%02d.png", 1, 16, 0.04f, 1, true },
    { "TVL_barrel_shine", "TVL_barrel_shine_%02d.png", 1, 9, 0.05f, 1, true },
    { "TVL_barrel_golden_explode", "TVL_golden_barrel_explosion_%02d.png", 1, 6, 0.04f, 1, true },
    { "TVL_barrel_poof", "TVL_Barrel_Poof%02d.png", 1, 9, 0.1f, 1, true },
    { "TVL_coin_rotate_bronze", "TVL_coins_bronze_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_coin_rotate_silver", "TVL_coins_silver_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_coin_rotate_gold", "TVL_coins_gold_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_button_shine", "TVL_button_shine_overlay_%02d.png", 1, 8, 0.1f, 1, true },
    { "TVL_button_explode_blue", "TVL_button_explode_blue_%02d.png", 1, 7, 0.05f, 1, true },
    { "TVL_button_explode_red", "TVL_button_explode_red_%02d.png", 1, 7, 0.05f, 1, true },
    { "TVL_button_explode_yellow", "TVL_button_explode_yellow_%02d.png", 1, 7, 0.05f, 1, true },
    { "TVL_balloon_spawn_white", "TVL_challenge_balloon_white_spawn_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_balloon_spawn_pink", "TVL_challenge_balloon_pink_spawn_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_balloon_hover", "TVL_challenge_balloon_objective_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_balloon_explode", "TVL_challenge_balloon_explode_%02d.png", 1, 6, 0.1f, 1, true },
    { "TVL_balloon_fail", "TVL_challenge_balloon_fail_%02d.png", 1, 26, 0.1f, 1, true },
    { "TVL_cauldron_blue_loop", "TVL_challenge_cauldron_blue_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_cauldron_red_loop", "TVL_challenge_cauldron_red_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_cauldron_yellow_loop", "TVL_challenge_cauldron_yellow_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_cauldron_blue_score", "TVL_challenge_cauldron_blue_score_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_cauldron_red_score", "TVL_challenge_cauldron_red_score_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_cauldron_yellow_score", "TVL_challenge_cauldron_yellow_score_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_potion_blue_loop", "TVL_challenge_potion_blue_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_potion_red_loop", "TVL_challenge_potion_red_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_potion_yellow_loop", "TVL_challenge_potion_yellow_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_potion_blue_broken", "TVL_challenge_potion_blue_broken_%02d.png", 1, 3, 0.1f, 1, true },
    { "TVL_potion_red_broken", "TVL_challenge_potion_red_broken_%02d.png", 1, 3, 0.1f, 1, true },
    { "TVL_potion_yellow_broken", "TVL_challenge_potion_yellow_broken_%02d.png", 1, 3, 0.1f, 1, true },
    { "TVL_bomb_active", "TVL_bomb_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_followup_button_blue_lightup", "TVL_challenge_button_blue_lightup_%02d.png", 1, 6, 0.1f, 1,
        false },
    { "TVL_followup_button_red_lightup", "TVL_challenge_button_red_lightup_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_followup_button_green_lightup", "TVL_challenge_button_green_lightup_%02d.png", 1, 6, 0.1f, 1,
        false },
    { "TVL_followup_button_yellow_lightup", "TVL_challenge_button_yellow_lightup_%02d.png", 1, 6, 0.1f, 1,
        false },
    { "TVL_bloodpuddle_one", "TVL_bloodpuddle_one_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_bloodpuddle_two", "TVL_bloodpuddle_two_%02d.png", 1, 4, 0.1f, 1, false },
    { "playerBloodDeadRadial", "TVL_Bloodsplat_Radial_%02d.png", 1, 4, 1.0f / 30, 1, true },
    { "TVL_blood_puddle_splash", "TVL_Puddlesplash_A_%02d.png", 2, 4, 1.0f / 30, 1, true },
    { "TVL_blood_scooter", "TVL_Scooterblood01%02d.png", 1, 4, 1.0f / 30, 1, false },
    { "TVL_card_active_animation", "TVL_card_active_animation_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_disappear_smoke", "TVL_disappear_smoke_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_platform_explode", "TVL_platform_explosion_%03d.png", 1, 9, 0.05f, 1, true },
    { "TVL_platform_clouds_popup", "TVL_platform_clouds_popup_%02d.png", 1, 7, 0.1f, 1, false },
    { "TVL_arrow", "TVL_arrow_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_card_spincard", "TVL_icon_spincard_%02d.png", 1, 20, 0.1f, 4, false },
    { "TVL_card_shine", "TVL_card_glow_%02d.png", 1, 4, 0.1f, 4, false },
    { "TVL_card_pidgeon", "TVL_card_pigeon_only_%02d.png", 1, 8, 0.1f, 4, false },
    { "TVL_card_poof", "TVL_card_poof_%02d.png", 5, 12, 0.1f, 1, false },
    { "TVL_card_shield_explode", "TVL_card_shield_explode_%02d.png", 2, 6, 0.04f, 1, true },
    { "TVL_card_comet_willy_fire", "TVL_card_comet_willy_fire_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_card_comet_impact", "TVL_card_comet_impact_%02d.png", 1, 4, 0.05f, 1, true },
    { "TVL_card_jetpack_flame", "TVL_card_jetpack_effect_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_card_laser_start", "TVL_card_cyclops_laser_start_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_card_laser_mid", "TVL_card_cyclops_laser_mid_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_card_laser_end", "TVL_card_cyclops_laser_end_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_puppet_a_cheer_a", "TVL_puppet_a_cheer_a_%02d.png", 1, 4, 0.1f, 4, false },
    { "TVL_puppet_a_cheer_b", "TVL_puppet_a_cheer_b_%02d.png", 1, 4, 0.1f, 4, false },
    { "TVL_puppet_a_idle_a", "TVL_puppet_a_idle_a_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_puppet_a_idle_b", "TVL_puppet_a_idle_b_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_puppet_b_cheer_a", "TVL_puppet_b_cheer_a_%02d.png", 1, 7, 0.1f, 3, false },
    { "TVL_puppet_b_cheer_b", "TVL_puppet_b_cheer_b_%02d.png", 1, 4, 0.1f, 4, false },
    { "TVL_puppet_b_idle_a", "TVL_puppet_b_idle_a_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_puppet_b_idle_b", "TVL_puppet_b_idle_b_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_puppet_c_cheer_a", "TVL_puppet_c_cheer_a_%02d.png", 1, 2, 0.1f, 6, false },
    { "TVL_puppet_c_cheer_b", "TVL_puppet_c_cheer_b_%02d.png", 1, 5, 0.1f, 4, false },
    { "TVL_puppet_c_idle_a", "TVL_puppet_c_idle_a_%02d.png", 1, 5, 0.1f, 1, false },
    { "TVL_puppet_c_idle_b", "TVL_puppet_c_idle_a_%02d.png", 1, 5, 0.1f, 1, false },
    { "TVL_puppet_d_cheer_a", "TVL_puppet_d_cheer_a_%02d.png", 1, 3, 0.1f, 4, false },
    { "TVL_puppet_d_cheer_b", "TVL_puppet_d_cheer_b_%02d.png", 1, 4, 0.1f, 4, false },
    { "TVL_puppet_d_idle_a", "TVL_puppet_d_idle_a_%02d.png", 1, 6, 0.1f, 1, false },
    { "TVL_puppet_d_idle_b", "TVL_puppet_d_idle_b_%02d.png", 1, 5, 0.1f, 1, false },
    { "TVL_fireworks", "TVL_fireworks_%02d.png", 1, 17, 0.1f, 1, true },
    { "TVL_levelselect_pool_bubble_01", "TVL_levelselect_pool_bubble1_%02d.png", 1, 9, 0.1f, 1, true },
    { "TVL_levelselect_pool_bubble_02", "TVL_levelselect_pool_bubble2_%02d.png", 1, 9, 0.1f, 1, true },
    { "TVL_levelselect_seamonster", "TVL_levelselect_seamonster_%02d.png", 1, 11, 0.1f, 1, false },
    { "TVL_levelselect_lock", "TVL_menu_lock%04d.png", 1, 47, 1.0f / 15, 1, true },
    { "scorecard_small_flip_full", "TVL_menu_scorecard_small_%02d.png", 1, 5, 0.021f, 1, true },
    { "scorecard_small_flip_0", "TVL_menu_scorecard_small_%02d.png", 1, 3, 0.021f, 1, false },
    { "scorecard_small_flip_1", "TVL_menu_scorecard_small_%02d.png", 4, 5, 0.021f, 1, false },
    { "scorecard_small_flip_2", "TVL_menu_scorecard_small_%02d.png", 1, 1, 0.021f, 1, false },
    { "scorecard_big_flip_full", "TVL_menu_scorecard_big_%02d.png", 1, 5, 0.021f, 1, true },
    { "scorecard_big_flip_0", "TVL_menu_scorecard_big_%02d.png", 1, 3, 0.021f, 1, false },
    { "scorecard_big_flip_1", "TVL_menu_scorecard_big_%02d.png", 4, 5, 0.021f, 1, false },
    { "scorecard_big_flip_2", "TVL_menu_scorecard_big_%02d.png", 1, 1, 0.021f, 1, false },
    { "lockOpen", "TVL_card_lock_open_%02d.png", 1, 21, 0.1f, 1, false },
    { "cardGlow", "TVL_card_lock_open_%02d.png", 16, 21, 0.1f, 1, false },
    { "walletJumpy", "TVL_menu_wallet_buy_anim_%02d.png", 1, 5, 0.1f, 1, false },
    { "willy_wins", "TVL_willy_win_%02d.png", 1, 11, 0.1f, 1, false },
    { "rajiv_wins", "TVL_rajiv_win_%02d.png", 1, 11, 0.1f, 1, false },
    { "TVL_menu_arena_select_gate_wink", "TVL_arena2_gate_wink_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_menu_arena_select_arena_3", "TVL_levelselect_arena3_animation_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_menu_arnea_select_arena_2", "TVL_levelselect_arenacircus_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_menu_arena_select_flag_a", "TVL_levelselect_level1_flag_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_menu_arena_select_flag_b", "TVL_levelselect_level2_flag_%02d.png", 1, 3, 0.1f, 1, false },
    { "TVL_menu_arena_select_pool_bubble_a", "TVL_levelselect_pool_bubble1_%02d.png", 1, 9, 0.1f, 1, true },
    { "TVL_menu_arena_select_pool_bubble_b", "TVL_levelselect_pool_bubble2_%02d.png", 1, 9, 0.1f, 1, true },
    { "TVL_menu_arena_select_seagul_a", "TVL_levelselect_seagull1_%02d.png", 1, 10, 0.1f, 1, false },
    { "TVL_menu_arena_select_seagul_b", "TVL_levelselect_seagull2_%02d.png", 1, 10, 0.1f, 1, false },
    { "TVL_menu_arena_select_seagul_c", "TVL_levelselect_seagull3_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_menu_arena_select_seamonster_idle", "TVL_levelselect_seamonster_idle_%02d.png", 1, 6, 0.1f, 1,
        false },
    { "TVL_menu_arena_select_seamonster", "TVL_levelselect_seamonster_%02d.png", 1, 11, 0.1f, 1, false },
    { "TVL_menu_arena_select_train", "TVL_levelselect_train_%02d.png", 1, 21, 0.1f, 1, false },
    { "TVL_menu_arena_select_tree_a", "TVL_levelselect_tree_%02d.png", 1, 9, 0.1f, 1, false },
    { "TVL_menu_arena_select_tree_b", "TVL_levelselect_tree2_%02d.png", 1, 8, 0.1f, 1, false },
    { "TVL_menu_arena_select_shop_anim", "TVL_levelselect_shop_anim_%02d.png", 1, 10, 0.1f, 1, false },
    { "TVL_menu_arena_select_arena_2_fish", "TVL_levelselect_arena2_fish%02d.png", 1, 37, 0.1f, 1, false },
    { "TVL_menu_arena_select_shop_sign", "TVL_menu_levelselect_sign_shop_%02d.png", 1, 4, 0.1f, 1, false },
    { "TVL_card_selector_button_normal", "TVL_card_selector_button_normal_%02d.png", 1, 10, 0.05f, 1, false },
};

// Two frames named in full instead of by pattern; registerGameAnimations registers each row with
// 0.1 s per frame, and addTwoFrameAnimation fixes one loop and no empty frame.
struct TwoFrameRow {
    const char* name;
    const char* firstFrame;
    const char* secondFrame;
};

// The flashing platform edges before they break.
constexpr TwoFrameRow kTwoFrameAnimations[] = {
    { "TVL_platform_flash_mid_0", "TVL_platform_middle_0_on.png", "TVL_platform_middle_0_off.png" },
    { "TVL_platform_flash_mid_1", "TVL_platform_middle_1_on.png", "TVL_platform_middle_1_off.png" },
    { "TVL_platform_flash_left", "TVL_platform_left_on.png", "TVL_platform_left_off.png" },
    { "TVL_platform_flash_right", "TVL_platform_right_on.png", "TVL_platform_right_off.png" },
};

// Frame settings for one player action, shared by every character and powerup look that has it;
// addPlayerAnimation always numbers its frames from 1 and plays them once.
struct PlayerPart {
    const char* name;
    // Last frame number: "walk" with 4 means frames 01 to 04.
    int last;
    float delay;
    bool appendEmptyFrame;
};

// The part name is also the suffix of each animation name built from it, so "walk" becomes
// "willy_walk", "najib_walk" and "willy_powerup_greed_tier_1_walk".
constexpr PlayerPart kWalk { "walk", 4, 0.1f, false };
constexpr PlayerPart kIdle { "idle", 4, 0.1f, false };
constexpr PlayerPart kGooWalk { "goowalk", 8, 0.1f, false };
constexpr PlayerPart kDoubleJumpDust { "doublejump_dust", 5, 0.05f, true };
constexpr PlayerPart kLand { "land", 2, 0.1f, false };
constexpr PlayerPart kSwim { "swim", 4, 0.1f, false };
constexpr PlayerPart kStunned { "stunned", 8, 0.1f, false };
constexpr PlayerPart kDustJump { "dust_jump", 5, 0.1f, true };
constexpr PlayerPart kDustLand { "dust_land", 5, 0.1f, true };
constexpr PlayerPart kBack { "back", 4, 0.1f, false };

// Frames are "TVL_" + the animation's name + "_%02d.png" unless a pattern is given.
void addPlayerAnimation(const std::string& name, const PlayerPart& part, const std::string& pattern = {})
{
    // Traced: name "willy_walk" with no pattern gives "TVL_willy_walk_%02d.png", so kWalk yields
    // TVL_willy_walk_01.png to TVL_willy_walk_04.png; `frames` outlives the call, so its c_str
    // stays valid while addAnimation formats it.
    const std::string frames = pattern.empty() ? "TVL_" + name + "_%02d.png" : pattern;
    dzAnimationRegistry::addAnimation(
        name, frames.c_str(), 1, part.last, part.delay, 1, part.appendEmptyFrame);
}

} // namespace

// Destroying the cache first drops every program cached before, including those from an earlier
// call, so afterwards each key holds only a program built this time or nothing.
void registerShaderPrograms()
{
    engine::GLProgramCache::destroyInstance();
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    for (const ProgramRow& row : kPrograms) {
        // Autoreleased at once, so both failure paths can simply continue without releasing the
        // program themselves.
        auto* program = new engine::GLProgram();
        program->autorelease();
        // Compiles from the two files; one that fails is logged with both file names, and the loop
        // moves on to the next row.
        if (!program->initWithFilenames(row.vertexFile, row.fragmentFile)) {
            engine::logMessage("registerShaderPrograms: '%s' does not compile from '%s' and '%s'; left out",
                row.key, row.vertexFile, row.fragmentFile);
            continue;
        }
        // In OpenGL attribute bindings take effect at link time, so both bindings must come before
        // link(); only position and texture coordinates are bound.
        program->bindAttribLocation(
            engine::GLProgram::ATTRIBUTE_NAME_POSITION, engine::GLProgram::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(
            engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
        // A program that compiled but fails to link is logged and never added, so the cache holds
        // no half-built program.
        if (!program->link()) {
            engine::logMessage("registerShaderPrograms: '%s' does not link; left out", row.key);
            continue;
        }
        // Uniform locations exist only after a successful link, so this must follow link() and
        // come before the program is cached.
        program->updateUniforms();
        cache->addGLProgram(program, row.key);
    }
}

// A fresh cache holds only the resident sheets' frames, dropping frames of any sheet added before;
// the animation cache is not touched, so animations built from the old frames stay cached until
// registerGameAnimations clears it.
void loadSpriteSheets()
{
    engine::SpriteFrameCache::destroyInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kResidentSheets) {
        cache->addSpriteFramesWithFile(sheet, true);
    }
}

// Registers 9 animations for willy, 7 for najib (without dust_jump and dust_land), and 5 for each
// of the 10 powerup looks plus one back animation for icarus, 51 powerup animations in all.
void registerPlayerAnimations()
{
    for (const PlayerPart* part :
        { &kWalk, &kIdle, &kGooWalk, &kDoubleJumpDust, &kLand, &kSwim, &kStunned, &kDustJump, &kDustLand }) {
        addPlayerAnimation(std::string("willy_") + part->name, *part);
    }
    for (const PlayerPart* part :
        { &kWalk, &kIdle, &kGooWalk, &kDoubleJumpDust, &kLand, &kSwim, &kStunned }) {
        addPlayerAnimation(std::string("najib_") + part->name, *part);
    }
    const char* const looks[] = { "greed", "cyclops", "athlete", "jetpack", "jetpack_front", "magnet",
        "shield", "icarus", "deathless", "invisible" };
    // Each look gets the five parts walk, idle, goowalk, land and swim.
    for (const std::string look : looks) {
        // For look "greed" and part walk this gives "willy_powerup_greed_tier_1_walk", whose
        // default frames are TVL_willy_powerup_greed_tier_1_walk_01.png to _04.png.
        const std::string prefix = "willy_powerup_" + look + "_tier_1_";
        for (const PlayerPart* part : { &kWalk, &kIdle, &kGooWalk, &kLand, &kSwim }) {
            // The jetpack's front look is drawn over its body frames.
            const std::string pattern = look == "jetpack_front"
                ? std::string("TVL_willy_powerup_jetpack_body_tier_1_") + part->name + "_%02d.png"
                : std::string();
            // Every look except jetpack_front passes an empty pattern, so addPlayerAnimation
            // derives the frame names from the animation's own name.
            addPlayerAnimation(prefix + part->name, *part, pattern);
        }
        // Only icarus has a back part; its animation "willy_powerup_icarus_tier_1_back" uses
        // frames TVL_powerup_wings_01.png to TVL_powerup_wings_04.png instead of a name-derived
        // pattern.
        if (look == "icarus") {
            addPlayerAnimation(prefix + kBack.name, kBack, "TVL_powerup_wings_%02d.png");
        }
    }
}

// Clears only built animations; definitions from an earlier call stay in the registry, and each
// re-registration is ignored because the first registration of a name wins.
void registerGameAnimations()
{
    // Every animation built before is dropped, so the next request for each name builds it again
    // from the sprite frames loaded at that time.
    engine::AnimationCache::destroyInstance();
    // Player animations come first, so their names take precedence over any table row that happens
    // to reuse one.
    registerPlayerAnimations();
    // Rows that share one frame pattern with different ranges, like the scorecard flips, lockOpen
    // and cardGlow, stay separate animations because their names differ.
    for (const PatternRow& row : kEnvironmentAnimations) {
        dzAnimationRegistry::addAnimation(
            row.name, row.pattern, row.first, row.last, row.delay, row.loops, row.appendEmptyFrame);
    }
    // Every two-frame row gets the same 0.1 s per frame; the table holds no per-row delay.
    for (const TwoFrameRow& row : kTwoFrameAnimations) {
        dzAnimationRegistry::addTwoFrameAnimation(row.name, row.firstFrame, 0.1f, row.secondFrame);
    }
}
