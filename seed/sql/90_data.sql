-- Rows an empty company starts with: the built-in analytic nomenclatures 1..16 (the system
-- relies on 2 document types, 3 and 5 objects, 8 contractors, 9 currencies, 10..15 the six
-- stock kinds; the others are kept free for the company's own use under a plain name).
-- Registers with right-aligned numeric codes (contractors, currencies, stock) start "R".

INSERT INTO NOMDEF VALUES (1, 'Операции', 'L', 0, 'ОПЕРАЦИИ');
INSERT INTO NOMDEF VALUES (2, 'Видове документи', 'L', 0, 'ВИДОВЕ ДОКУМЕНТИ');
INSERT INTO NOMDEF VALUES (3, 'Обекти', 'L', 0, 'ОБЕКТИ');
INSERT INTO NOMDEF VALUES (4, 'Номенклатура 4', 'L', 0, 'НОМЕНКЛАТУРА 4');
INSERT INTO NOMDEF VALUES (5, 'Обекти 2', 'L', 0, 'ОБЕКТИ 2');
INSERT INTO NOMDEF VALUES (6, 'Номенклатура 6', 'L', 0, 'НОМЕНКЛАТУРА 6');
INSERT INTO NOMDEF VALUES (7, 'Номенклатура 7', 'L', 0, 'НОМЕНКЛАТУРА 7');
INSERT INTO NOMDEF VALUES (8, 'Контрагенти', 'R', 0, 'КОНТРАГЕНТИ');
INSERT INTO NOMDEF VALUES (9, 'Валути', 'L', 0, 'ВАЛУТИ');
INSERT INTO NOMDEF VALUES (10, 'Материали', 'R', 0, 'МАТЕРИАЛИ');
INSERT INTO NOMDEF VALUES (11, 'Продукция', 'R', 0, 'ПРОДУКЦИЯ');
INSERT INTO NOMDEF VALUES (12, 'Стоки', 'R', 0, 'СТОКИ');
INSERT INTO NOMDEF VALUES (13, 'Амбалаж', 'R', 0, 'АМБАЛАЖ');
INSERT INTO NOMDEF VALUES (14, 'Млади животни', 'R', 0, 'МЛАДИ ЖИВОТНИ');
INSERT INTO NOMDEF VALUES (15, 'Животни за угояване', 'R', 0, 'ЖИВОТНИ ЗА УГОЯВАНЕ');
INSERT INTO NOMDEF VALUES (16, 'Номенклатура 16', 'L', 0, 'НОМЕНКЛАТУРА 16');
