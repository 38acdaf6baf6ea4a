"""The picture table of MiraVela: every picture's frame size, frames, origin,
collision box, default animation speed and the painter that draws it.

origin: "c" centre, "tl" top-left, or (x, y).
box: "full" (whole frame, written as no key), None (no collision shape),
     or [left, top, right, bottom) in frame pixels.
"""

SPRITES = []
_section = ["misc"]


def section(name):
    """Names the contact-sheet family of the pictures that follow."""
    _section[0] = name


def S(name, w, h, frames=1, origin="c", box="full", speed=None, paint=None, **args):
    SPRITES.append(dict(name=name, w=w, h=h, frames=frames, origin=origin,
                        box=box, speed=speed, paint=paint or name, args=args,
                        section=_section[0]))


section("heroine")
# --- The heroine: one frame size for every pose; feet on the frame's bottom. Her box is her
# feet and body (feet x 37..63 facing right), what floors and walls meet, kept even about her
# origin so that turning round beside a wall never pushes her into it; what she touches meets
# a wider contact shape of hers, ponytail to toes (the game's own).
HERO = dict(w=96, h=128, origin="c", box=[32, 20, 64, 128])
for pose, frames, speed in [("idle", 6, 0.3), ("run", 8, 0.45), ("jumpup", 4, 0.5),
                            ("jumpup01", 2, 0.3), ("jumpdown", 3, 0.6),
                            ("jumpdown01", 2, 0.3), ("arma", 4, 0.5),
                            ("melee", 5, 0.7), ("muerte", 8, 0.4)]:
    S("spr_miravela01_" + pose, frames=frames, speed=speed, paint="hero", pose=pose, **HERO)

# Her attacks.
S("spr_bala", 32, 16, box=[4, 4, 28, 12], paint="bala")
S("spr_haz_melee", 90, 110, paint="haz_melee")
S("spr_explosion_pintura", 96, 96, frames=6, box=None, speed=0.3, paint="splash")

section("enemies")
# --- Enemies: one frame size and box per family; feet on the frame's bottom.
ENEMY = {
    "zombie01": dict(w=96, h=128, box=[28, 20, 68, 128]),
    "gato01": dict(w=128, h=96, box=[20, 30, 108, 96]),
    "explorador01": dict(w=96, h=128, box=[28, 20, 68, 128]),
    "ninja01": dict(w=96, h=128, box=[28, 20, 68, 128]),
}
for fam, dims in ENEMY.items():
    section(fam)
    for pose, frames, speed in [("run", 8, 0.6), ("ataque", 6, 0.8), ("normal", 4, 0.6),
                                ("death", 8, 0.6)]:
        S("spr_%s_%s" % (fam, pose), frames=frames, speed=speed, paint="enemy",
          family=fam, pose=pose, **dims)
    S("spr_%s_retrato" % fam, 90, 90, box=None, paint="enemy_face", family=fam)
section("ninja01")
S("spr_ninja01_ataque2", frames=6, speed=0.8, paint="enemy", family="ninja01",
  pose="throw", **ENEMY["ninja01"])
S("spr_ninja01_kunai", 40, 12, box=[6, 3, 34, 9], paint="kunai")

section("floors")
# --- Floors: origin top-left, so y is the top edge.
S("spr_suelo", 64, 64, origin="tl", paint="suelo")
S("spr_suelo2", 128, 24, origin="tl", paint="suelo2")
S("spr_suelo3_skin", 192, 32, origin="tl", paint="platform", style="wood")
S("spr_suelo3_skin2", 192, 32, origin="tl", paint="platform", style="candy")
S("spr_suelo3_skin3", 128, 32, origin="tl", paint="platform", style="stone")
S("spr_tope_bala", 32, 32, origin="tl", paint="tope")
# Each area's skins of the floor and the one-way floor: the same sizes and boxes as spr_suelo
# and spr_suelo2, in the colours of the area's backdrop.
for skin, area in [("playa", "beach"), ("bosque", "woods"), ("dulce", "candy"), ("pantano", "swamp"),
                   ("desierto", "desert"), ("piramide", "pyramid"), ("colinas", "hills")]:
    S("spr_suelo_" + skin, 64, 64, origin="tl", paint="suelo_skin", area=area)
    S("spr_suelo2_" + skin, 128, 24, origin="tl", paint="suelo2_skin", area=area)

section("props")
# --- Cones, signs, coins and the E prompt.
# A cone's box spans its whole base, the widest thing drawn of it.
S("spr_intro_cono", 64, 80, frames=4, box=[0, 6, 64, 80], speed=0.5, paint="cone")
S("spr_intro_cono_ojos", 64, 80, frames=4, box=None, speed=0.5, paint="cone_eyes")
S("spr_intro_cono2", 48, 60, paint="cone_icon")
S("spr_cono_estatua", 160, 240, paint="cone_statue")
S("spr_cono_volador", 96, 120, frames=4, box=None, speed=0.4, paint="cone_flying")
S("spr_intro_cartel", 96, 80, frames=2, box=[8, 4, 88, 80], speed=0.1, paint="sign")
# The sign of the empty city site bears the city's name: it is no way out but the place itself.
S("spr_intro_cartel_ciudad", 96, 80, frames=2, box=[8, 4, 88, 80], speed=0.1, paint="sign",
  label="BRUMARIA", arrow=False)
S("spr_boton_e", 56, 56, frames=4, box=None, speed=0.2, paint="prompt_e")
S("spr_moneda", 48, 48, frames=6, box=[8, 8, 40, 40], speed=0.3, paint="coin", big=True)
S("spr_moneda_marcador", 40, 40, frames=6, box=None, speed=0.3, paint="coin")

section("faces")
# --- Faces of the conversation box (about 200 x 200, centred).
S("spr_miravela_rostro", 200, 200, frames=4, box=None, speed=0.3, paint="hero_face")
S("spr_cono_rostro", 200, 200, frames=4, box=None, speed=0.3, paint="cone_face")
S("spr_cono_rostro_ojos", 200, 200, frames=4, box=None, speed=0.3, paint="cone_face_eyes")

section("banners")
# --- Flashes: one pixel, top-left, stretched over the whole screen.
S("spr_intro_flash", 1, 1, origin="tl", paint="pixel", colour="#ffffff")
S("spr_intro_flash2", 1, 1, origin="tl", paint="pixel", colour="#000000")

# --- Fade pictures and banners.
S("spr_muerte", 800, 300, box=None, paint="banner", text="¡HAS CAÍDO!", colour="#c0392b")
S("spr_misioncompletada", 800, 300, box=None, paint="banner", text="¡MISIÓN COMPLETADA!",
  colour="#27ae60")
S("spr_subesdenivel", 520, 110, box=None, paint="banner", text="¡SUBES DE NIVEL!",
  colour="#f39c12")
S("spr_banner_menu", 840, 320, box=None, paint="title")
S("spr_boton_jugar", 320, 120, frames=4, speed=0.2, paint="button", text="JUGAR",
  colour="#2ecc71")

section("hud")
# --- HUD of play: portrait badge, bars, counters.
# The badge's ring (radius and ink width about the frame's centre); the bust drawn over it ends
# at the ring's inner edge.
BADGE_RING, BADGE_INK = 76, 16
S("spr_miravela_marco01", 170, 170, frames=4, speed=0.3, paint="badge_frame", ring=BADGE_RING, ink=BADGE_INK)
S("spr_miravela_rostro2", 150, 150, frames=4, box=None, speed=0.3, paint="hero_face",
  ring=BADGE_RING - BADGE_INK / 2)
for kind, col in [("salud", "#e74c3c"), ("escudo", "#3498db")]:
    S("spr_fondo_" + kind, 250, 34, origin=(0, 17), box=None, paint="bar_back")
    S("spr_barra_" + kind, 250, 34, origin=(0, 17), box=None, paint="bar_fill", colour=col)
    S("spr_marco_" + kind, 250, 34, origin=(0, 17), box=None, paint="bar_frame")
S("spr_mapa_fondo_dinero", 300, 60, origin=(260, 30), box=None, paint="money_plate")

section("controls")
# --- Touch controls: buttons anchored top-left (their regions' corner is their point).
for letter, key, col, icon in [("a", "X", "#e74c3c", "strike"), ("d", "Z", "#3498db", "shoot"),
                               ("s", "W", "#2ecc71", "jump"), ("e", "E", "#f1c40f", None)]:
    S("spr_boton" + letter, 100, 100, origin="tl", paint="round_button", text=key, colour=col, icon=icon)
S("spr_gui_celda", 100, 100, origin="tl", paint="cell")
S("spr_mapa_gui_pad", 200, 200, paint="pad")
S("spr_mapa_gui_pad3", 200, 200, paint="pad")
S("spr_mapa_gui_zona", 360, 360, paint="zone")
S("spr_mapa_gui_touchpad", 80, 80, box=[20, 20, 60, 60], paint="knob")
S("spr_mapa_gui_touchpad2", 160, 160, box=[60, 60, 100, 100], paint="knob_arrow")
S("spr_mapa_gui_cerrar", 80, 80, paint="close_button")
S("spr_mapa_gui_viajar", 260, 84, paint="button", text="VIAJAR", colour="#27ae60")
S("spr_mapa_gui_mejorar", 260, 84, paint="button", text="MEJORAR", colour="#8e44ad")
S("spr_mapa_gui_boton", 100, 100, paint="switch")
S("spr_ajustes_tick", 100, 100, box=None, paint="tick")
S("spr_ajustes_musica", 240, 70, origin="tl", box=None, paint="setting_label", label="Música", icon="note")
S("spr_ajustes_sonido", 240, 70, origin="tl", box=None, paint="setting_label", label="Sonido", icon="speaker")

section("map")
# --- World map: panel, nodes, sites, landscapes, scenery.
S("spr_mapa_gui", 760, 580, origin=(380, 300), paint="panel")  # its shape takes the taps on the panel
S("spr_mapa_nivel_bloqueado", 80, 80, paint="node", state="locked")
S("spr_mapa_nivel_disponible", 80, 80, frames=4, speed=0.15, paint="node", state="open")
S("spr_mapa_nivel_acabado", 80, 80, paint="node", state="won")
S("spr_nodo_nivel", 96, 34, box=None, paint="plate")  # wide enough for a four-digit count
SITE = dict(w=160, h=160, box=[10, 10, 150, 150])
S("spr_mapa_mina2", paint="site", site="mine", **SITE)
S("spr_mapa_portal", frames=6, speed=0.3, paint="site", site="portal", **SITE)
S("spr_mapa_piramide", paint="site", site="pyramid", **SITE)
S("spr_mapa_ninjas", paint="site", site="pagoda", **SITE)
S("spr_mapa_templo", paint="site", site="temple", **SITE)
for land in ["rocon", "desiertorocas", "pantano4", "piedra", "arena", "pantano"]:
    S("spr_mapa_terreno_" + land, paint="land", land=land, **SITE)
S("spr_mapa_castillo", 200, 200, box=[20, 20, 180, 200], paint="castle")
S("spr_mapa_terreno_costa", 320, 200, box=None, paint="coast")
S("spr_mapa_granja2", 200, 160, box=None, paint="farm")
S("spr_mapa_puntero", 40, 40, box=[18, 18, 22, 22], paint="pointer")

section("screens")
# --- Character screens.
# The page's frame stands at the panel's centre (640, 400) and reaches up over the tab strip.
S("spr_marco_perfil", 1280, 800, box=None, paint="screen_frame", panel=(10, 90, 1260, 620))
# Frames reach 8 px beyond the box the game fills beneath them (their border lies outside it).
S("spr_marco_datos", 856, 496, box=None, paint="field_frame", margin=8, wash=True)
S("spr_personaje_retrato", 300, 480, frames=8, box=None, speed=0.4, paint="hero_portrait")
S("spr_marco_personaje", 316, 496, box=None, paint="field_frame", margin=8)
S("spr_marco_skillpoints", 310, 72, box=None, paint="field_frame", margin=8)
S("spr_marco_skills1", 876, 76, box=None, paint="field_frame", margin=8, wash=True)
S("spr_marco_skills2", 256, 76, box=None, paint="field_frame", margin=8, wash=True)
# Tabs stand 150 px apart at y 45; the back is wider, so the open page's tab, drawn in front,
# overlaps its neighbours. The tap area stays 150 px wide and 76 px high; the body reaches down
# to the page's top edge (y 90) and the back runs on over the page's top border (to y 112).
S("spr_fondo_pestana_perfil", 188, 106, origin=(94, 38), box=[19, 0, 169, 76], paint="tab_back", shadow=6,
  body=83)
for tab, text in [("perfil", "Perfil"), ("vidaescudo", "Vida"), ("poder", "Poder"),
                  ("reliquias", "Reliquias"), ("artefactos", "Artefactos"),
                  ("estadisticas", "Datos"), ("trofeos", "Trofeos"), ("ajustes", "Ajustes")]:
    # The game draws the trophies label 4 px lower: its picture lifts it back in line.
    S("spr_pestana_" + tab, 150, 76, box=None, paint="tab_label", text=text, icon=tab,
      lift=4 if tab == "trofeos" else 0)
S("spr_boton_ir_ciudad", 120, 62, paint="button", text="Ciudad", colour="#e67e22")
S("spr_boton_abrir_mapa", 120, 62, paint="button", text="Mapa", colour="#16a085")
for skill in ["vida", "escudo", "vidaregen", "escudoregen", "melee", "arma", "velocidad",
              "salto"]:
    S("spr_skill_" + skill, 80, 80, paint="skill_icon", skill=skill)
S("spr_skill_aumentar", 56, 56, paint="round_button", glyph="plus", colour="#2ecc71")
# The - stands at the right end of its cost box (x 1220, the box ends at 1240): its circle is
# drawn 16 px left of that point, wholly inside the box, clear of its frame and its text.
S("spr_skill_reducir", 56, 56, origin=(44, 28), paint="round_button", glyph="minus", colour="#e74c3c")
S("spr_boton_reset", 120, 56, paint="button", text="Reset", colour="#7f8c8d")
for step in ["1", "5", "25", "100"]:
    S("spr_skills_" + step, 100, 60, paint="button", text="x" + step, colour="#2980b9")
S("spr_skills_max", 100, 60, paint="button", text="MAX", colour="#c0392b")
for page, text in [("general", "General"), ("combate", "Combate"), ("progreso", "Progreso")]:
    S("spr_estadisticas_" + page, 220, 70, paint="button", text=text, colour="#8e44ad")
section("cards")
S("spr_marco_reliquias", 430, 200, box=None, paint="card_frame")
S("spr_reliquia_titulo", 360, 50, box=None, paint="ribbon")
S("spr_reliquia_nivel", 176, 44, frames=4, box=None, speed=0.2, paint="value_badge")
S("spr_reliquia_misteriosa", 160, 160, box=None, paint="mystery")
for item in ["zombie", "gatos", "explorador", "ninjas"]:
    S("spr_reliquia_" + item, 160, 160, box=None, paint="relic", item=item)
for item in ["vida", "distancia", "melee", "escudo"]:
    S("spr_artefacto_" + item, 160, 160, box=None, paint="artifact", item=item)
S("spr_icono_logros", 360, 360, paint="trophy_icon", icon="logros")
S("spr_icono_marcadores", 360, 360, paint="trophy_icon", icon="marcadores")
# The trophy squares leave no room around them: their frame lies on the square's own edge.
S("spr_marco_logros", 540, 540, box=None, paint="field_frame", margin=8, outer_r=10, wash=True, hole=154)

section("city")
# --- City: buildings of 70-pixel tiles, sign, door, fence, tavern.
for i in range(1, 10):
    S("spr_edificio%02d" % i, 70, 70, box=None, paint="tile", tile=i)
S("spr_edificio_door01", 70, 70, box=None, paint="door", part="lower")
S("spr_edificio_door02", 70, 70, box=None, paint="door", part="upper")
S("spr_edificio_taberna", 90, 60, box=None, paint="tavern_sign")
for i in [2, 3, 4, 5]:
    S("spr_edificio_ven%02d" % i, 50, 50, box=None, paint="window", style=i)
S("spr_cartel_ciudad", 140, 100, paint="city_sign")
S("spr_puerta_ciudad", 140, 160, paint="city_gate")
S("spr_ciudad_valla", 180, 80, frames=4, speed=0.5, paint="fence")

section("story")
# --- Story, sea, boat, portal.
# The sea strips are removed once their x is below a limit 100 px short of a whole picture
# to the left, so x stands 100 px from the right end: a removed strip is already out of sight.
S("spr_agua", 256, 96, origin=(156, 0), frames=4, box=None, speed=0.2, paint="water")
# The boat's point lies 34 px above its rail, so the guide cone drawn 40 px below the point
# stands on deck with its head over the rail, and the rail is level with the top of the
# conversation box (y 494 for a boat at y 460): the box hides the hull, not the boat.
S("spr_intro_barco", 320, 200, origin=(160, 84), box=None, paint="boat")
# A palm of the story's beach, standing on its origin in front of the sea.
S("spr_palmera_playa", 200, 200, origin=(92, 196), box=None, paint="palm", scale=1.2)
S("spr_intro_portal", 200, 260, frames=14, speed=0.5, paint="portal")

section("backdrops")
# --- Backdrops, fixed to the screen (1280 x 720, top-left). The areas' backdrops of the
# level rooms are seen from the floors' heights: scenery on the horizon, depth below it.
AREAS = ["beach", "desert", "woods", "candy", "swamp", "pyramid", "hills"]
for i, area in enumerate(AREAS, 1):
    S("spr_back%02d" % i, 1280, 720, origin="tl", box=None, paint="heights", area=area)
for i, layer in enumerate(["sky", "far", "mid", "near"]):
    S("spr_fondo_ciudad%02d" % i, 1280, 720, origin="tl", box=None, paint="city_layer",
      layer=layer)
# The menu: the beach, and over it, fading in, the same beach with sun rays in its sky.
S("spr_fondo_menu", 1280, 720, origin="tl", box=None, paint="backdrop", area="beach")
S("spr_fondo_menu2", 1280, 720, origin="tl", box=None, paint="menu_glow")
# The story's beach has no palms of its own: they stand in the room, in front of the sea strips.
S("spr_fondo_historia", 1280, 720, origin="tl", box=None, paint="backdrop", area="beach", palms=False)
S("spr_fondo_mapa", 320, 320, origin="tl", box=None, paint="map_ground")

section("map_journey")
# --- World map journey: the road disc, each zone's ground patches and marks, the areas'
# scenery (standing on their origin near the bottom) and the zone sign.
S("spr_mapa_camino", 56, 56, box=None, paint="map_road")
for zone in range(1, 10):
    for v, letter in enumerate("ab"):
        S("spr_mapa_suelo%d%s" % (zone, letter), 224, 224, origin="tl", box=None, paint="map_blob",
          zone=zone, variant=v)
    for v, letter in enumerate("abc"):
        S("spr_mapa_marcas%d%s" % (zone, letter), 120, 80, origin="tl", box=None, paint="map_marks",
          zone=zone, variant=v)
MAP_DECO = [  # name, frame size, painter extras
    ("palmera", 140, 175, {}), ("sombrilla", 120, 120, {}), ("castillo_arena", 110, 110, {}),
    ("arbol_muerto", 180, 210, {}), ("pino_oscuro", 110, 175, {}), ("tumbas", 140, 75, {}),
    ("calabazas", 110, 72, {}), ("vagoneta", 130, 80, {}),
    ("piruleta_rosa", 90, 170, dict(deco="piruleta", col="#ff5c8a")),
    ("piruleta_azul", 90, 170, dict(deco="piruleta", col="#7ee8fa")),
    ("baston", 100, 150, {}), ("magdalena", 100, 115, dict(col="#ffc2e2")), ("gominolas", 120, 68, {}),
    ("arbol_pantano", 150, 165, {}), ("juncos", 100, 115, {}), ("charca", 160, 70, {}), ("setas", 90, 60, {}),
    ("cactus", 90, 110, {}), ("calavera", 110, 65, {}), ("dunas", 170, 60, {}),
    ("piramide", 170, 85, {}), ("obelisco", 60, 150, {}), ("oasis", 170, 140, {}), ("columnas", 120, 115, {}),
    ("bambu", 100, 165, {}), ("cerezo", 140, 175, {}), ("colina", 190, 110, {}), ("farol", 70, 110, {}),
    ("torii", 140, 135, {}),
    ("rocas_gris", 120, 60, dict(deco="rocas", col="#8a8f98")),
    ("rocas_arena", 120, 60, dict(deco="rocas", col="#e0b070")),
]
for name, w, h, extra in MAP_DECO:
    args = dict(deco=name)
    args.update(extra)
    S("spr_mapa_deco_" + name, w, h, origin=(w // 2, h - 10), box=None, paint="map_deco", **args)
S("spr_mapa_cartel_zona", 170, 140, origin=(85, 130), box=None, paint="map_sign")
S("spr_mapa_mar", 320, 260, origin="tl", box=None, paint="map_sea")
