// The built-in Portuguese added texts (UTF-8 TOML). Rows missing here come from English.
#include "strings/added/builtin_documents.hpp"

namespace zelk::language {

// Rows above the first heading are looked up by their bare key and the others as table.key, such
// as network.password, so moving a row to another table changes its key. The rows without a table
// must stay at the top, since TOML counts whatever follows a heading as part of that table. A
// syntax error, or a key given twice in one table, fails the whole document, and builtin_languages
// then leaves the language out. Texts are converted to Windows-1252, where a character without a
// byte turns into a question mark.
const std::string_view portuguese_document = R"toml(# Texts this game adds to the language file: one key a row, grouped by page.

axes = "Eixos"
more_controls = "Mais controlos"
first_controls = "Primeiros controlos"
wheel = "Volante"
full_rotation = "Rotação completa"
degrees = "Graus"
yes = "Sim"
no = "Não"
on = "Ligado"
off = "Desligado"

[network]
password = "Palavra-passe"
port_in_use = "A porta {} está a ser usada por outro programa."
list_keys = "Cima e Baixo: escolher   Enter: tomar   Esc: voltar"
left_race = "{} saiu da corrida"
host_left = "O anfitrião {} saiu: a sessão terminou"

[graphics]
frame_limit = "Limite de imagens"
no_limit = "Sem limite"
display = "Ecrã"
window_mode = "Modo da janela"
window = "Janela"
full_screen = "Ecrã inteiro"
borderless = "Sem moldura"

[advanced]
title = "Opções avançadas"
renderer = "Desenho"
software = "Programa"
apply = "Aplicar"

[viewer]
render_screen = "ecrã ({})"
render_percent = "{} %"
render_frames = "{} imagens escritas"
render_done = "O vídeo está pronto: {}"
render_failed = "O vídeo não pôde ser feito: {}"
render_speed = "{} imagens por segundo"
render_left = "faltam {}"
render_encoder_failed = "O codificador de vídeo parou: {}"
tip_hud_show = "mostrar o HUD do carro {}"
tip_hud_hide = "esconder o HUD do carro {}"
tip_13 = "editar a câmara {}"
tip_25 = "editar a câmara {}"
tip_26 = "editar a câmara {}"
tip_27 = "editar a câmara {}"

[dialog]
error = "O Oskevar parou"
notice = "Aviso"
quit = "Sair"
continue = "Continuar"
log = "Os detalhes estão em zelk.log."
keys = "Cima e Baixo escolhem, Enter confirma"
damaged_savegame = "O jogo gravado na posição {} está danificado e não foi carregado."
damaged_replay = "A repetição na posição {} está danificada ou não pode ser lida."
settings_reset = "As definições de var/zelk.toml que não eram válidas voltaram aos valores de origem: {}"
damaged_file = "O ficheiro {} está danificado e não foi usado: o jogo continua com os valores de origem."
main_menu = "Menu principal"
bad_picture = "A imagem {} não pôde ser lida e aparece em falta."
bad_sound = "O som {} não pôde ser lido e fica em silêncio."
bad_peer = "O jogador {} enviou dados que não foram compreendidos e foram ignorados."
bad_replay_play = "A repetição parou: os dados estão danificados a partir daqui."
back_to_menu = "O jogo não pode continuar com isto e volta ao menu principal: {}"
delete = "Apagar todos os jogos gravados, repetições, melhores tempos e definições? Não pode ser desfeito."
delete_title = "Apagar todos os dados gravados"
yes = "Sim"
no = "Não"
delete_done = "Tudo o que estava gravado foi apagado. O jogo vai fechar."
delete_failed = "Alguns ficheiros gravados não puderam ser apagados (o registo diz quais). O jogo vai fechar."
keys_touch = "Toque para escolher"

[hints]
yes = "Sim"
no = "Não"
type = "Escrever"
delete = "Apagar"
cancel = "Cancelar"
done = "Feito"

[control_rows]
gear_up = "Subir mudança"
gear_down = "Descer mudança"
handbrake = "Travão de mão"
camera = "Câmara"
pause = "Pausa"
lights = "Luzes"

[gear_rows]
gear_1 = "Mudança 1"
gear_2 = "Mudança 2"
gear_3 = "Mudança 3"
gear_4 = "Mudança 4"
gear_5 = "Mudança 5"
gear_6 = "Mudança 6"
gear_7 = "Mudança 7"
reverse = "Marcha-atrás"

[menu_rows]
enter = "Entrar"
back = "Voltar"
up = "Cima"
down = "Baixo"
left = "Esquerda"
right = "Direita"

[save_code]
title = "Código de gravação"
copy = "Copiar"
paste = "Colar"
camera = "Câmara"
back = "Voltar"
length = "{} letras"
bad_code = "Isso não é um código de gravação utilizável: {}"
yes = "Sim"
no = "Não"
failed = "O estado não pôde ser escrito: {}"
part_of = "{} / {}"
parts_read = "{} de {} lidas"
parts_held = "Lidas: {}"
camera_name = "Câmara {} / {}: {}"
)toml";

}  // namespace zelk::language
