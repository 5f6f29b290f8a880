#!/bin/sh
# Writes the six practice texts: the title in the first line, the lines to type below it,
# Shift-JIS (CP932) with CR LF line ends. Run from this folder.
set -eu

write_text() {
    name=$1
    shift
    for line in "$@"; do
        if [ "$(printf '%s' "$line" | iconv -f UTF-8 -t CP932 | wc -c)" -gt 80 ]; then
            echo "$name: line longer than 80 bytes: $line" >&2
            exit 1
        fi
        printf '%s\r\n' "$line"
    done | iconv -f UTF-8 -t CP932 > "$name"
}

write_text zeku001.zkt "はじめての英文" \
    "The sun is up." \
    "A cat sat on the mat." \
    "We like to read books." \
    "It is a fine day." \
    "See you soon."

write_text zeku002.zkt "ことわざ集" \
    "Practice makes perfect." \
    "Slow and steady wins the race." \
    "Every cloud has a silver lining." \
    "Actions speak louder than words." \
    "Better late than never." \
    "Time and tide wait for no man." \
    "A friend in need is a friend indeed." \
    "Look before you leap." \
    "Where there is a will, there is a way." \
    "All is well that ends well."

write_text zeku003.zkt "手紙の書き出し" \
    "Dear Ms. Green," \
    "Thank you for your kind letter of last week." \
    "I am glad to hear that you are well." \
    "Our garden is full of roses this summer." \
    "Please give my best regards to your family." \
    "I hope to see you again in the autumn." \
    "Yours sincerely, Ken"

write_text zeku004.zkt "長い行の練習" \
    "The quick brown fox jumps over the lazy dog while the farmer watches from afar." \
    "Typing long lines evenly takes patience, so keep your eyes on the text, not keys" \
    "Rest your fingers lightly on the home row and let each key come back to it soon." \
    "A steady rhythm is worth more than bursts of speed followed by many corrections." \
    "When a line ends, press the space bar or Enter and carry on with the next line." \
    "Short breaks between lessons help the hands relax and the mind stay sharp too."

write_text zeku005.zkt "小さな物語" \
    "Once upon a time there was a small village by the sea." \
    "Every morning the fishermen sailed out before dawn." \
    "A young girl named Mia watched them from the hill." \
    "She dreamed of sailing far beyond the horizon." \
    "One day an old sailor gave her a wooden boat." \
    "It was tiny, but it floated on the waves like a leaf." \
    "Mia practised every day until she could steer it well." \
    "Soon she sailed around the bay on her own." \
    "The fishermen waved to her as she passed." \
    "In the evening she told her grandfather about the sea." \
    "He smiled and said the sea would always be her friend." \
    "Years later Mia became the best sailor of the village." \
    "And she never forgot the old sailor and his gift." \
    "The end."

write_text zeku006.zkt "数字と記号" \
    "Call 012-345-6789 before 5:30 p.m." \
    "The price is \$12.50 (tax 10%)." \
    "Room 204, 3rd floor; gate B-7." \
    "Send it to info@example.com today!" \
    "Score: 98/100 = 98% correct." \
    "Use [brackets] and {braces} with care." \
    "2 + 3 * 4 = 14, not 20." \
    "Items #1, #2 and #3 are ready & packed." \
    "Is it \"yes\" or 'no'?"
